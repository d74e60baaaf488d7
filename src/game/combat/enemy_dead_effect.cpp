#include "game/combat/enemy_dead_effect.h"

namespace game {

void EnemyDeadEffect::start() {
    if (!dieSound) return;
    if (auto* source = getComponent<AudioSource>()) source->playOneShot(*dieSound);
}

void EnemyDeadEffect::bind(Binder<EnemyDeadEffect>& b) { b.field("dieSound", &EnemyDeadEffect::dieSound); }

}  // namespace game
