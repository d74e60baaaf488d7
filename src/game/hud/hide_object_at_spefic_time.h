#pragma once
// Hides its object `time` seconds after each activation; shown again, it hides again.
#include "game/platform/engine.h"

namespace game {

class HideObjectAtSpeficTime : public Behaviour {
public:
    float time = 0;  // seconds

    void onEnable() override { invoke("Waitfordestroy", time); }
    void Waitfordestroy() { gameObject().setActive(false); }

    static void bind(Binder<HideObjectAtSpeficTime>& b);
};

}  // namespace game
