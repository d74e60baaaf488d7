#pragma once
// A weapon lying in the level: walking into it puts that weapon in the player's hands, with a
// sound and an effect, and the pickup goes half a second later.
#include "game/platform/audio.h"
#include "game/platform/engine.h"

namespace game {

class SelectedWeaponPickup : public Behaviour {
public:
    int weaponNumber = 0;
    const AudioClip* pickupSound = nullptr;
    const Template* pickupEffect = nullptr;

    static constexpr float kRemoveDelay = 0.5f;

    void onTriggerEnter(GameObject& other) override;
    void PickWeapon();

    static void bind(Binder<SelectedWeaponPickup>& b);
};

}  // namespace game
