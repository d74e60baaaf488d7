/*
 * Makes a level's kill target and time available to scene data by name.
 */
#include "game/play/level_stats.h"

namespace game {

void LevelStats::bind(Binder<LevelStats>& b) {
    b.field("EnemyCounter", &LevelStats::EnemyCounter);
    b.field("time", &LevelStats::time);
}

}  // namespace game
