#pragma once
// A prop that falls when shot: it rests (its body kinematic) until enough hits have struck it,
// then its physical body is let go.
#include "engine/behaviour.h"
#include "kits/fps/listeners.h"

namespace sf {

class FallingObject : public Behaviour {
public:
    int hitsToFall = 1;
    int hits = 0;
    bool fallen = false;

    Listeners<FallingObject&> onFall;

    void ApplyDamage(float amount);
    void Fall();

    static void bind(Binder<FallingObject>& b);
};

}  // namespace sf
