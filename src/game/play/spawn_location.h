#pragma once
// The record on each enemy: the number of the spawn point it came from, where its replacement
// will be tried (0 for an enemy placed in the level by hand).
#include "game/platform/engine.h"

namespace game {

class SpawnLocation : public Behaviour {
public:
    int spawnIndex = 0;

    void SetIndex(int index) { spawnIndex = index; }
    int GetIndex() { return spawnIndex; }

    static void bind(Binder<SpawnLocation>& b);
};

}  // namespace game
