#pragma once
#include "engine/registry.h"

namespace sf {
// Registers the engine's own component types (widgets and the bases of behaviours).
void registerEngineTypes(TypeRegistry& r);
}  // namespace sf
