#pragma once
// The headshot picture: hides itself 1.3 s after each time it is shown.
#include "game/platform/engine.h"

namespace game {

class Headshooteffect : public Behaviour {
public:
    static constexpr float kShowTime = 1.3f;

    void onEnable() override { invoke("Hide", kShowTime); }
    void Hide() { gameObject().setActive(false); }

    static void bind(Binder<Headshooteffect>& b) { b.method("Hide", &Headshooteffect::Hide); }
};

}  // namespace game
