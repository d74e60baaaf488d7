/*
 * Turns a strike on one body part into a hit on the fighter's health. Direct hits and shots from
 * the other kit meet in hit, which scales the amount once and records this object as the part
 * struck.
 */
#include "kits/tactical/tactical_hit_box.h"

#include "kits/tactical/tactical_health.h"

namespace sf {

void TacticalHitBox::awake() {
    if (!health) health = gameObject().getComponentInParent<TacticalHealth>();
}

TacticalHealth* TacticalHitBox::owner() const {
    // Looks up the hierarchy again whenever the reference is empty, so a health added after awake
    // is still found.
    return health ? health.get() : gameObject().getComponentInParent<TacticalHealth>();
}

bool TacticalHitBox::isHead() const { return gameObject().compareTag("HeadShot"); }

void TacticalHitBox::hit(float amount, GameObject* attacker, Vec3 point, Vec3 direction) {
    TacticalHealth* h = owner();
    if (!h) return;
    TacticalHit t;
    t.amount = amount * damageMultiplier;
    t.attacker = attacker;
    t.point = point;
    t.direction = direction;
    t.part = &gameObject();
    h->takeDamage(t);
}

void TacticalHitBox::receiveShot(const Shot& shot) {
    hit(shot.hit.amount, shot.hit.attacker, shot.point, shot.hit.direction);
}

void TacticalHitBox::bind(Binder<TacticalHitBox>& b) {
    b.field("damageMultiplier", &TacticalHitBox::damageMultiplier);
    b.field("health", &TacticalHitBox::health);
    b.method("ApplyDamage", &TacticalHitBox::ApplyDamage);
}

}  // namespace sf
