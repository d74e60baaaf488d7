#pragma once
// The pieces a fighter breaks into at its death: each of its children's bodies is thrown out from
// the middle and up, tumbling, and the whole goes after `lifetime` seconds.
#include "game/platform/engine.h"

namespace game {

class ThrownPieces : public Behaviour {
public:
    float speed = 3;     // metres per second outward
    float lift = 3;      // metres per second upward
    float spin = 6;      // radians per second at most, about a random axis
    float lifetime = 3;  // seconds until the pieces are removed

    void start() override;
    static void bind(Binder<ThrownPieces>& b);
};

}  // namespace game
