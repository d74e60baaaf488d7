/*
 * Spends hits on shields first and on health second, and turns the loss of all health into a
 * single death. Hits, ApplyDamage and kill all pass through takeDamage, which alerts the fighter,
 * subtracts the damage, lets a survivor react, and then runs the death check before the hit
 * listeners. The time of the last hit holds back the recharge in update.
 */
#include "kits/tactical/tactical_health.h"

#include <algorithm>

#include "engine/engine.h"
#include "kits/tactical/tactical_fighter.h"

namespace sf {

void TacticalHealth::awake() { anyCreated.notify(*this); }

void TacticalHealth::update() {
    if (dead || shields >= maxShields) return;
    const Time& t = engine().time();
    if (t.time - lastHit_ < shieldRegenDelay) return;
    shields = std::min(maxShields, shields + shieldRegenRate * t.deltaTime);
}

void TacticalHealth::takeDamage(const TacticalHit& hit) {
    // A negative amount would otherwise heal.
    if (hit.amount <= 0) return;
    Ref<TacticalHealth> self(this);  // listeners may destroy the fighter
    anyHitStarting.notify(*this, hit);
    if (!self) return;

    TacticalFighter* fighter = getComponent<TacticalFighter>();
    if (fighter && !dead) fighter->noticeAttack(hit);
    // With 30 shields and 100 health, a hit of 50 loses 30 to the shields and leaves 80 health.
    // Negative shields absorb nothing.
    const float absorbed = std::min(std::max(shields, 0.0f), hit.amount);
    shields -= absorbed;
    health -= hit.amount - absorbed;
    lastHit_ = engine().time().time;
    if (fighter && !dead && health > 0) {
        fighter->flinch();
        fighter->considerDodge(hit);
    }
    if (health <= 0) die(hit);
    // The death listeners may have destroyed this component too, so its members can't be touched
    // before this check.
    if (!self) return;

    hitTaken.notify(*this, hit);
    if (!self) return;
    anyHitTaken.notify(*this, hit);
}

void TacticalHealth::die(const TacticalHit& hit) {
    // Later hits still lower the health, but the body falls and the AI stops only once.
    setEnabled(false);
    if (dead) return;
    dead = true;
    if (TacticalFighter* fighter = getComponent<TacticalFighter>()) fighter->die(hit);
    died.notify(*this, hit);
}

void TacticalHealth::ApplyDamage(float amount) { takeDamage(TacticalHit{amount}); }

void TacticalHealth::kill(GameObject* attacker) {
    if (dead) return;
    TacticalHit hit;
    // The floor of 1 keeps the amount positive even at zero health, or takeDamage would ignore it.
    // With 100 health and 30 shields the amount is 130.
    hit.amount = std::max(health, 1.0f) + std::max(shields, 0.0f);
    hit.attacker = attacker;
    takeDamage(hit);
}

void TacticalHealth::bind(Binder<TacticalHealth>& b) {
    b.field("health", &TacticalHealth::health);
    b.field("shields", &TacticalHealth::shields);
    b.field("maxShields", &TacticalHealth::maxShields);
    b.field("shieldRegenDelay", &TacticalHealth::shieldRegenDelay);
    b.field("shieldRegenRate", &TacticalHealth::shieldRegenRate);
    b.field("dead", &TacticalHealth::dead);
    b.field("temphealthvalue", &TacticalHealth::temphealthvalue);
    b.field("levelNo", &TacticalHealth::levelNo);
    b.field("isOnceKill", &TacticalHealth::isOnceKill);
    b.method("ApplyDamage", &TacticalHealth::ApplyDamage);
}

}  // namespace sf
