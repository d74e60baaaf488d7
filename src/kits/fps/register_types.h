#pragma once
#include "engine/registry.h"

namespace sf {
// Registers the first-person shooter kit's components.
void registerFpsKitTypes(TypeRegistry& r);

class PhysicsWorld;
// The kit's collision matrix: fighters' bodies and body parts never push one another (they move
// on the navigation mesh and no contact between them is ever reported).
void setUpFpsCollisionMatrix(PhysicsWorld& world);
}  // namespace sf
