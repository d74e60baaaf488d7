#pragma once
#include "engine/registry.h"

namespace sf {
// Registers the physics and navigation components (colliders, Rigidbody, NavAgent); once per process.
void registerPhysicsTypes(TypeRegistry& r);
}  // namespace sf
