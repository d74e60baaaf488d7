#pragma once
// The shop's display stand: turns about its upright axis so the gun on it is seen from all sides.
#include "game/platform/engine.h"

namespace game {

class GunStand : public Behaviour {
public:
    float degreesPerSecond = 30;

    void update() override;

    static void bind(Binder<GunStand>& b);
};

}  // namespace game
