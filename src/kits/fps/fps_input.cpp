/*
 * Passes the engine's stick and buttons through one gate, listening(), so that a disabled
 * component or a dead player reads as zero or false.
 */
#include "kits/fps/fps_input.h"

#include "kits/fps/fps_player.h"

namespace sf {

bool FpsInput::listening() const {
    if (!isActiveAndEnabled()) return false;
    const FpsPlayer* p = gameObject().getComponentInParent<FpsPlayer>();
    // With no player above it, the controls stay live.
    return !p || !p->dead;
}

Vec2 FpsInput::move() const { return listening() ? input().move : Vec2{0, 0}; }
bool FpsInput::held(Action a) const { return listening() && input().isHeld(a); }
bool FpsInput::pressed(Action a) const { return listening() && input().wasPressed(a); }

void FpsInput::bind(Binder<FpsInput>&) {}

}  // namespace sf
