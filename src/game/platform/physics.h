#pragma once
// What the game uses of physics: ray casts, overlap queries, layer masks, bodies and colliders.
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigidbody.h"

namespace game {
using sf::Collider;
using sf::hasPhysics;
using sf::RaycastHit;
using sf::Rigidbody;
inline sf::PhysicsWorld& physics() { return sf::physics(); }
}  // namespace game
