#pragma once
// A thrown grenade: a physical body that flies, bounces and explodes when its fuse has burnt
// down (the kit's blast and explosion effect, counted as the thrower's), then is gone.
#include "engine/behaviour.h"
#include "kits/fps/listeners.h"

namespace sf {

class Grenade : public Behaviour {
public:
    float fuse = 2.5f;  // seconds of game time from the throw
    float radius = 6;
    float explosionDamage = 150;
    float blastForce = 12;
    int blastMask = -1;
    bool exploded = false;
    // Who threw it (the player's object): the blast counts as theirs.
    Ref<GameObject> thrower;

    static inline Listeners<Grenade&> anyExploded;

    void start() override;
    // Sends it off with this velocity (applied to its body at once, or as soon as it has one).
    void launch(Vec3 velocity);
    void Explode();

    static void bind(Binder<Grenade>& b);

private:
    Routine burn();
};

}  // namespace sf
