#pragma once
// A development aid: logs the player's distance to this object every frame of a level.
#include "game/platform/engine.h"

namespace game {

class Calculatedistance : public Behaviour {
public:
    void update() override;

    static void bind(Binder<Calculatedistance>&) {}
};

}  // namespace game
