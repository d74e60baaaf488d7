#pragma once
// The player's controls as the kit reads them: the movement stick and the held and pressed
// actions of this frame. Nothing reaches the kit while the player is dead or this is disabled.
#include "engine/behaviour.h"
#include "engine/input.h"

namespace sf {

class FpsInput : public Behaviour {
public:
    // The movement stick: x right, y forward, each -1..1 (zero when nothing may move the player).
    Vec2 move() const;
    bool held(Action a) const;
    bool pressed(Action a) const;

    static void bind(Binder<FpsInput>& b);

private:
    bool listening() const;
};

}  // namespace sf
