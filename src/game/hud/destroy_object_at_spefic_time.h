#pragma once
// Removes its object from the scene `time` seconds after it starts.
#include "game/platform/engine.h"

namespace game {

class DestroyObjectAtSpeficTime : public Behaviour {
public:
    float time = 0;  // seconds

    void start() override { invoke("Waitfordestroy", time); }
    void Waitfordestroy() { engine().destroy(gameObject()); }

    static void bind(Binder<DestroyObjectAtSpeficTime>& b);
};

}  // namespace game
