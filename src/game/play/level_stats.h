#pragma once
// The record on each level object: how many kills win it (also the cap on enemies spawned in it).
#include "game/platform/engine.h"

namespace game {

class LevelStats : public Behaviour {
public:
    int EnemyCounter = 0;
    float time = 0;  // kept for the designers; nothing reads it

    static void bind(Binder<LevelStats>& b);
};

}  // namespace game
