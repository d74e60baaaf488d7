#pragma once
// The level clock of the classic and zombie levels: counts up until the level's kill target is met.
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace sf {

class CalculateTime : public sf::Behaviour {
public:
    static inline sf::Ref<CalculateTime> instance;

    float myTime = 0;
    sf::Ref<sf::Text> timertxt;
    bool starttime = false;

    void awake() override;
    void update() override;

    static void bind(sf::Binder<CalculateTime>& b);
};

}  // namespace sf

// Game code outside namespace sf reaches it by its plain name too.
namespace game {
using sf::CalculateTime;
}  // namespace game
