#pragma once
// Keeps its object's own active flag in step with the behaviour: shown while enabled, hidden as
// soon as it is disabled (its object or a parent deactivated), so it stays hidden until shown again.
#include "game/platform/engine.h"

namespace game {

class starshide : public Behaviour {
public:
    void onEnable() override { gameObject().setActive(true); }
    void onDisable() override { gameObject().setActive(false); }

    static void bind(Binder<starshide>&) {}
};

}  // namespace game
