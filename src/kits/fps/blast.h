#pragma once
// The kit's own explosions (grenades, the kit's explosive props, mines): damage that falls off
// with distance to everything in the radius that nothing shields, and a push to physical bodies.
// The game's explosive props are not set off by them.
#include <cstdint>

#include "kits/fps/shot.h"
#include "physics/physics_world.h"

namespace sf {

struct Blast {
    Vec3 centre{0};
    float radius = 6;
    float damage = 150;      // at the centre; falls linearly to 0 at the radius
    float force = 12;        // push strength per unit of mass
    uint32_t mask = kDefaultLayers;
    GameObject* source = nullptr;  // the exploding object (its own shapes are skipped)
    GameObject* attacker = nullptr;
    bool byPlayer = false;
};

// A blast centred on `source` with these settings.
Blast blastAt(GameObject& source, float radius, float damage, float force, int mask);
// Shows the kit's explosion effect there and deals the blast; returns how many receivers were hurt.
int detonate(const Blast& b);

// Damage at distance d from the centre; below 1 nothing is dealt.
float blastDamageAt(const Blast& b, float d);
// Deals the blast; returns how many receivers were hurt.
int explode(const Blast& b);

}  // namespace sf
