#pragma once
#include "engine/registry.h"

namespace sf {
// Registers the first-person shooter kit's components.
void registerFpsKitTypes(TypeRegistry& r);
}  // namespace sf
