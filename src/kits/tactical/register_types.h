#pragma once
#include "engine/registry.h"

namespace sf {
// Registers the tactical-AI kit's components and lets the scenario commands `damage` and `kill`
// reach its fighters (call after the first-person kit's registration, whose hooks it extends).
void registerTacticalKitTypes(TypeRegistry& r);
}  // namespace sf
