/*
 * Keeps the player's hit points and turns their changes into events. Every loss, kill() included,
 * goes through damage(), and running out leads to die(), which tells the listeners at once and
 * schedules reportDeath(). revive() undoes the dead state and cancels a report still waiting. Each
 * event reaches the player's own listeners before the shared ones.
 */
#include "kits/fps/fps_player.h"

#include <algorithm>

#include "engine/game_object.h"
#include "kits/fps/impact_effects.h"

namespace sf {

void FpsPlayer::damage(float amount, GameObject* attacker, bool melee) {
    if (dead || amount <= 0) return;
    lastAttacker = attacker;
    // Below one point a hit goes unannounced but still counts: with 0.5 left, a hit of 10 skips
    // the listeners and kills.
    if (hitPoints >= 1) {
        const PlayerDamage d{amount, attacker, melee};
        damaged.notify(*this, d);
        anyDamaged.notify(*this, d);
    }
    hitPoints -= amount;
    if (hitPoints <= 0) die();
}

void FpsPlayer::heal(float amount) {
    if (dead || amount <= 0) return;
    hitPoints = std::min(maxHitPoints, hitPoints + amount);
}

void FpsPlayer::kill() {
    if (!dead) damage(std::max(hitPoints, 1.0f), nullptr, false);
}

void FpsPlayer::die() {
    hitPoints = 0;
    // Set before the listeners run, so damage, healing or a kill coming from one of them is
    // ignored.
    dead = true;
    died.notify(*this);
    anyDied.notify(*this);
    invoke("reportDeath", deathDelay);
}

void FpsPlayer::reportDeath() {
    deathReported.notify(*this);
    anyDeathReported.notify(*this);
}

void FpsPlayer::revive(float hp) {
    cancelInvoke("reportDeath");
    dead = false;
    // At least 1, but not capped at `maxHitPoints`.
    hitPoints = std::max(hp, 1.0f);
    revived.notify(*this);
    anyRevived.notify(*this);
}

ImpactEffects* FpsPlayer::impactEffects() const {
    if (weaponRoot)
        if (auto* e = weaponRoot->getComponent<ImpactEffects>()) return e;
    return gameObject().getComponentInChildren<ImpactEffects>(true);
}

GameObject* FpsPlayer::viewPivot() const {
    if (view) return view.get();
    return gameObject().find("Camera");
}

void FpsPlayer::bind(Binder<FpsPlayer>& b) {
    b.field("hitPoints", &FpsPlayer::hitPoints);
    b.field("maxHitPoints", &FpsPlayer::maxHitPoints);
    b.field("deathDelay", &FpsPlayer::deathDelay);
    b.field("dead", &FpsPlayer::dead);
    b.field("view", &FpsPlayer::view);
    b.field("weaponRoot", &FpsPlayer::weaponRoot);
    b.field("playerdeath", &FpsPlayer::playerdeath);
    b.field("deathViewHolder", &FpsPlayer::deathViewHolder);
    b.field("deathViewTemplate", &FpsPlayer::deathViewTemplate);
    b.method("heal", &FpsPlayer::heal);
    b.method("kill", &FpsPlayer::kill);
    // Must match the string given to invoke() and cancelInvoke().
    b.method("reportDeath", &FpsPlayer::reportDeath);
    b.method("revive", &FpsPlayer::revive);
}

}  // namespace sf
