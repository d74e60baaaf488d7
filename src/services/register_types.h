#pragma once
#include "engine/registry.h"

namespace sf {
class Engine;
// Registers the services' scene behaviours (daily-reward panel, house ads); once per process.
void registerServiceTypes(TypeRegistry& r);
// Advances the tweens at the start of every frame of `engine`.
void installServices(Engine& engine);
}  // namespace sf
