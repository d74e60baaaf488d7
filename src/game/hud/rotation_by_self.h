#pragma once
// Turns its object about the chosen ones of its own axes at a steady speed: x, then y, then z.
#include "game/platform/engine.h"

namespace game {

class RotationBySelf : public Behaviour {
public:
    bool x = false, y = false, z = false;
    float speed = 0;  // degrees per second

    void update() override;

    static void bind(Binder<RotationBySelf>& b);
};

}  // namespace game
