#pragma once
// A mine: the player or a fighter stepping into its trigger volume, or a hit of any strength,
// sets it off at once (the kit's blast and explosion effect) while it is armed.
#include "engine/behaviour.h"
#include "kits/fps/listeners.h"

namespace sf {

class MineObject : public Behaviour {
public:
    bool armed = true;
    bool detonated = false;
    float explosionDamage = 150;
    float radius = 5;
    float blastForce = 12;
    int blastMask = -1;

    static inline Listeners<MineObject&> anyDetonated;

    void onTriggerEnter(GameObject& other) override;
    // A hit: the amount does not matter.
    void ApplyDamage(float amount);
    void Detonate();

    static void bind(Binder<MineObject>& b);
};

}  // namespace sf
