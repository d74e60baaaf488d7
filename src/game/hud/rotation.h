#pragma once
// Turns its object about the world's vertical axis at a steady speed (coins, pickups).
#include "game/platform/engine.h"

namespace game {

class Rotation : public Behaviour {
public:
    float speed = 0;  // degrees per second

    void update() override;

    static void bind(Binder<Rotation>& b);
};

}  // namespace game
