#pragma once
// The reload indicator: a radial image that empties in 2 s of game time after each activation,
// then hides its object. Hidden with the HUD (pause) it carries on where it was when shown again.
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class ReloadingTime : public Behaviour {
public:
    static constexpr float kRunSeconds = 2;

    Ref<GameObject> parentobj;
    Ref<Image> cooldown;
    bool coolingDown = false;
    float waitTime = 0;

    void onEnable() override;
    void update() override;
    void onDisable() override;

    static void bind(Binder<ReloadingTime>& b);

private:
    // The last deactivation came from above (the HUD hidden) while the indicator itself stayed on.
    bool hiddenMidRun_ = false;
};

}  // namespace game
