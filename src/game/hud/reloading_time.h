#pragma once
// The reload indicator: a radial image that empties in 2 s of game time after each activation,
// then hides its object.
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace sf {

class ReloadingTime : public sf::Behaviour {
public:
    static constexpr float kRunSeconds = 2;

    sf::Ref<sf::GameObject> parentobj;
    sf::Ref<sf::Image> cooldown;
    bool coolingDown = false;
    float waitTime = 0;

    void onEnable() override;
    void update() override;
    void onDisable() override;

    static void bind(sf::Binder<ReloadingTime>& b);
};

}  // namespace sf

namespace game {
using sf::ReloadingTime;
}  // namespace game
