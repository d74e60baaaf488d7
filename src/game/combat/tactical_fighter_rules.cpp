#include "game/combat/tactical_fighter_rules.h"

#include "game/combat/combat_tiers.h"
#include "game/combat/enemt_hit_effects.h"
#include "game/combat/enemy_wrapper_script.h"
#include "game/platform/tactical.h"
#include "game/platform/fps.h"

namespace game {

namespace {

void created(TacticalHealth& h) {
    h.levelNo = currentLevelIndex();
    h.health = tacticalFighterHitPoints(h.levelNo);
    h.temphealthvalue = h.health;
}

// The over-head bar shows the health the fighter had before this hit, so it lags one hit behind.
void hitStarting(TacticalHealth& h, const TacticalHit&) {
    auto* effects = h.getComponent<EnemtHitEffects>();
    if (!effects) return;
    if (effects->healthbar) effects->healthbar->setActive(true);
    if (effects->slider && h.temphealthvalue != 0) effects->slider->setFillAmount(h.health / h.temphealthvalue);
}

void hitTaken(TacticalHealth& h, const TacticalHit&) {
    auto* wrapper = h.getComponent<EnemyWrapperScript>();
    if (wrapper && wrapper->HBCanvas && !wrapper->HBCanvas->activeSelf()) wrapper->EnablingPlayerHBCanvas();
    if (h.health > 0) return;
    if (wrapper) {
        wrapper->DropEnemyGun();
        if (wrapper->HBCanvas) wrapper->HBCanvas->setActive(false);
    }
    if (h.isOnceKill) return;
    h.isOnceKill = true;  // before the calls: one of them may lead back into a hit
    if (auto* effects = h.getComponent<EnemtHitEffects>()) {
        Ref<EnemtHitEffects> fx(effects);
        effects->FloatTheText();
        if (fx) fx->ObjectReplacement();
        if (fx) fx->spawnneEnemy();
        if (fx) fx->DeadReplacement();
        if (fx) fx->WelldoneEffect();
    }
}

// A tactical fighter's shot hurts the player, through the lean body when that is what it struck.
// Other fighters are on its side: their bodies stop the shot and take nothing.
void shotHit(const TacticalShot& shot) {
    GameObject& struck = shot.hit.gameObject();
    if (auto* lean = struck.getComponent<sf::LeanDamageReceiver>()) {
        lean->ApplyDamage(shot.damage);
        return;
    }
    if (auto* player = struck.getComponentInParent<FpsPlayer>()) player->damage(shot.damage, shot.shooter, false);
}

}  // namespace

void attachTacticalFighterRules() {
    static bool done = false;
    if (done) return;
    done = true;
    TacticalHealth::anyCreated.add(created);
    TacticalHealth::anyHitStarting.add(hitStarting);
    TacticalHealth::anyHitTaken.add(hitTaken);
    TacticalGun::anyShotHit.add(shotHit);
}

}  // namespace game
