/*
 * Makes an enemy's spawn number and its two accessors available by name.
 */
#include "game/play/spawn_location.h"

namespace game {

void SpawnLocation::bind(Binder<SpawnLocation>& b) {
    b.field("spawnIndex", &SpawnLocation::spawnIndex);
    b.method("SetIndex", &SpawnLocation::SetIndex);
    b.method("GetIndex", &SpawnLocation::GetIndex);
}

}  // namespace game
