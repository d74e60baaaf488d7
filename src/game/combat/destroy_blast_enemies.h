#pragma once
// A death blast: pushes every physical body within `radius` away once, then goes after 3 s.
#include "game/platform/engine.h"

namespace game {

class DestroyBlastEnemies : public Behaviour {
public:
    float radius = 5;
    float power = 10;

    static constexpr float kLifetime = 3;
    static constexpr float kUpwardsModifier = 3;

    void start() override;
    void Destroy();
    static void bind(Binder<DestroyBlastEnemies>& b);
};

}  // namespace game
