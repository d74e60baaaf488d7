#pragma once
// An arrow stuck in something: held there (kinematic, its box a trigger) until released, when it
// drops free and can be picked up again.
#include "engine/behaviour.h"

namespace sf {

class StuckArrow : public Behaviour {
public:
    bool falling = false;

    // Detached, its body let go, its box solid, tagged "Usable" and falling.
    void release();

    static void bind(Binder<StuckArrow>& b);
};

}  // namespace sf
