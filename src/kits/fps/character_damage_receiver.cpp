#include "kits/fps/character_damage_receiver.h"

#include <algorithm>

namespace sf {

void CharacterDamageReceiver::damage(float amount, GameObject* attacker, bool head) {
    if (dead || amount <= 0) return;
    const CharacterHit hit{amount, attacker, head};
    hitPoints -= amount;
    const bool fatal = hitPoints <= 0;
    if (fatal) {
        hitPoints = 0;
        dead = true;
    }
    // Listeners may destroy this object; keep it alive-checked from here on.
    Ref<CharacterDamageReceiver> self(this);
    damaged.notify(*this, hit);
    anyDamaged.notify(*this, hit);
    if (!fatal || !self) return;
    const CallList calls = onDeath;  // a call may destroy this object
    for (const BoundCall& c : calls) c.invoke();
    if (!self) return;
    died.notify(*this, hit);
    anyDied.notify(*this, hit);
}

void CharacterDamageReceiver::kill(GameObject* attacker, bool head) {
    if (!dead) damage(std::max(hitPoints, 1.0f), attacker, head);
}

void CharacterDamageReceiver::bind(Binder<CharacterDamageReceiver>& b) {
    b.field("hitPoints", &CharacterDamageReceiver::hitPoints);
    b.field("dead", &CharacterDamageReceiver::dead);
    b.field("onDeath", &CharacterDamageReceiver::onDeath);
    b.method("ApplyDamage", &CharacterDamageReceiver::ApplyDamage);
}

}  // namespace sf
