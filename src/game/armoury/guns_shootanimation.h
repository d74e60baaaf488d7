#pragma once
// A gun model on show that fires by itself: 2 s after each activation, bursts of 0.5 s with a
// pause between them, its firing animation and muzzle flame playing during each burst.
#include "game/platform/engine.h"

namespace game {

class GunsShootanimation : public Behaviour {
public:
    static constexpr float kStartDelay = 2.0f;
    static constexpr float kBurst = 0.5f;
    static constexpr float kPause = 3.0f;
    // The firing animation: a one-shot state of the gun model's animation controller.
    static constexpr const char* kFireState = "Fire";

    // The muzzle flame: an object with a particle effect.
    Ref<GameObject> flame;

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

    // The burst routine; `waitTime` is the pause between bursts in seconds.
    Routine Autoshooting(float waitTime);
    // Starts the routine with the standard pause (the delayed call after an activation).
    void StartAutoshooting();

    bool isShooting() const { return shooting; }

    static void bind(Binder<GunsShootanimation>& b);

private:
    bool shooting = false;
};

}  // namespace game
