#pragma once
// What the grenade and medkit pickups share: taken once by the player, with a sound, an effect
// where it lay, and the pickup gone half a second later.
#include "game/platform/audio.h"
#include "game/platform/engine.h"

namespace game {

class Pickup : public Behaviour {
public:
    const Template* pickupEffect = nullptr;
    const AudioClip* pickupSound = nullptr;

    static constexpr float kRemoveDelay = 0.5f;

    // Only the object tagged "Player" takes it.
    void onTriggerEnter(GameObject& other) override;
    bool taken() const { return pick; }

    static void bind(Binder<Pickup>& b) {
        b.field("pickupEffect", &Pickup::pickupEffect);
        b.field("pickupSound", &Pickup::pickupSound);
        b.field("pick", &Pickup::pick);
    }

protected:
    // What taking it gives (through the level play).
    virtual void grant() = 0;

private:
    bool pick = false;
};

}  // namespace game
