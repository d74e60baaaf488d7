#pragma once
// A floating number over a fighter: lifts itself by `Offset`, jitters a little so that numbers of
// quick hits don't overlap, and removes itself after `destroyTime`.
#include "game/platform/engine.h"

namespace game {

class FloatingText : public Behaviour {
public:
    float destroyTime = 0;
    Vec3 Offset{0, 2, 0};
    Vec3 RandomizeIntensity{0.5f, 0, 0};

    void start() override;
    static void bind(Binder<FloatingText>& b);
};

}  // namespace game
