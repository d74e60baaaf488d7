#pragma once
// The reload indicator: a radial image that empties in 2 s of game time after each activation,
// then hides its object.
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
};

}  // namespace game
