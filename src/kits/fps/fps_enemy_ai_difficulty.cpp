// The fighters' share of a level's difficulty: the level's tuning taken at the start, the pause
// between seeing a target and the first shot at it, and the cap on how many hunt at once.
#include "engine/engine.h"
#include "kits/fps/fighter_tuning.h"
#include "kits/fps/fps_enemy_ai.h"

namespace sf {

void FpsEnemyAI::takeLevelTuning() {
    if (const FighterTuning* tuning = FighterTuning::current()) tuning->applyTo(*this);
}

void FpsEnemyAI::noteSighting(bool wasVisible) {
    if (target_ && targetVisible && !wasVisible) sightedAt_ = engine().time().time;
}

bool FpsEnemyAI::reactionOver(double now) const { return now >= sightedAt_ + reactionTime; }

bool FpsEnemyAI::mayHunt() const {
    const FighterTuning* tuning = FighterTuning::current();
    if (!tuning || tuning->huntersAtOnce <= 0) return true;
    // The earliest fighters hunt; a later one waits for a place to come free.
    int busy = 0;
    for (const FpsEnemyAI* other : live_) {
        if (other == this) break;
        if (!other->friendly && other->alive() && (other->mode != "idle" && other->mode != "patrol")) ++busy;
    }
    return busy < tuning->huntersAtOnce;
}

}  // namespace sf
