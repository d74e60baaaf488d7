/*
 * Holds the tuning of the level in a static reference that fighters read. The one enabled last is
 * current, and disabling an older one leaves the newer in place.
 */
#include "kits/fps/fighter_tuning.h"

#include "kits/fps/fps_enemy_ai.h"

namespace sf {

namespace {
constexpr float kMeleeReach = 3.0f;  // metres: a fighter that attacks only this near fights hand to hand
}  // namespace

void FighterTuning::onEnable() { current_ = this; }

void FighterTuning::onDisable() {
    if (current_.get() == this) current_.reset();
}

// Replaces sight range and reaction time but multiplies the attack interval, so a second call on
// the same fighter would scale it again.
void FighterTuning::applyTo(FpsEnemyAI& ai) const {
    if (sightRange >= 0) ai.sightRange = sightRange;
    if (reactionTime >= 0) ai.reactionTime = reactionTime;
    // Strictly greater: a range of exactly 3 still takes the melee scale.
    const float scale = ai.attackRange > kMeleeReach ? attackIntervalScale : meleeIntervalScale;
    if (scale > 0) ai.attackInterval *= scale;
}

void FighterTuning::bind(Binder<FighterTuning>& b) {
    b.field("sightRange", &FighterTuning::sightRange);
    b.field("reactionTime", &FighterTuning::reactionTime);
    b.field("attackIntervalScale", &FighterTuning::attackIntervalScale);
    b.field("meleeIntervalScale", &FighterTuning::meleeIntervalScale);
    b.field("huntersAtOnce", &FighterTuning::huntersAtOnce);
}

}  // namespace sf
