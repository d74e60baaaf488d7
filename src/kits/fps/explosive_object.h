#pragma once
// The kit's own explosive prop: shots take its hit points, and the one that empties them lights a
// short fuse; then it explodes (the kit's blast and explosion effect) and is gone.
#include "engine/behaviour.h"
#include "kits/fps/listeners.h"

namespace sf {

class ExplosiveObject : public Behaviour {
public:
    float hitPoints = 100;
    float explosionDamage = 200;
    float radius = 7;
    float blastForce = 15;
    float fuse = 0.2f;  // seconds of game time
    int blastMask = -1;  // every layer
    bool detonated = false;
    bool exploded = false;

    static inline Listeners<ExplosiveObject&> anyExploded;

    void ApplyDamage(float amount);
    Routine Detonate();
    // The blast itself, at once.
    void Explode();

    static void bind(Binder<ExplosiveObject>& b);
};

}  // namespace sf
