#include "kits/tactical/gameplay_hooks_tactical.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/gameplay_hooks.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/player_shot.h"
#include "kits/tactical/tactical_health.h"
#include "kits/tactical/tactical_hit_box.h"

namespace sf {

namespace {

TacticalHealth* healthOf(GameObject& target) {
    if (auto* h = target.getComponentInParent<TacticalHealth>()) return h;
    return target.getComponentInChildren<TacticalHealth>(true);
}

TacticalHitBox* headOf(TacticalHealth& h) {
    std::vector<TacticalHitBox*> boxes;
    h.gameObject().getComponentsInChildren<TacticalHitBox>(boxes, true);
    for (TacticalHitBox* b : boxes)
        if (b->isHead()) return b;
    return nullptr;
}

// The player is whoever carries the "Player" tag: the kit needs no player class for that.
GameObject* shooter() { return engine().scene().findWithTag("Player"); }

void hitAs(TacticalHealth& h, float amount, bool head) {
    GameObject* from = shooter();
    const Vec3 at = h.transform().position();
    const Vec3 dir = from ? at - from->transform().position() : Vec3(0);
    if (head) {
        if (TacticalHitBox* box = headOf(h)) {
            // As the player's weapon delivers it, so the head hit shows as one.
            Shot shot;
            shot.hit = playerHit(amount, from, box->transform().position());
            shot.point = box->transform().position();
            deliverPlayerShot(shot, box->gameObject());
            return;
        }
    }
    TacticalHit hit;
    hit.amount = amount;
    hit.attacker = from;
    hit.point = at;
    hit.direction = dir;
    h.takeDamage(hit);
}

void killAs(TacticalHealth& h, bool head) {
    // Enough for the head's multiplier as well, whatever it is.
    const float needed = std::max(h.health, 1.0f) + std::max(h.shields, 0.0f);
    if (head && headOf(h)) {
        TacticalHitBox* box = headOf(h);
        const float k = box->damageMultiplier > 0 ? box->damageMultiplier : 1;
        hitAs(h, needed / k + 1, true);
    }
    if (!h.dead) h.kill(shooter());
}

}  // namespace

void extendGameplayHooksForTacticalFighters() {
    // `damage` names the fighter (or one of its parts); a head shot goes through its head box.
    GameplayHooks& hooks = gameplayHooks();
    auto nextDamage = hooks.damage;
    hooks.damage = [nextDamage](GameObject& target, float amount, bool head, std::string& error) {
        if (TacticalHealth* h = healthOf(target)) {
            hitAs(*h, amount, head);
            return true;
        }
        if (nextDamage) return nextDamage(target, amount, head, error);
        error = "nothing at " + target.path() + " takes damage";
        return false;
    };
    // `kill` goes through the first-person kit's list of other kits' fighters.
    FighterKind kind;
    kind.live = [] {
        std::vector<GameObject*> out;
        for (Component* c : engine().liveComponents(registry().of<TacticalHealth>())) {
            auto* h = static_cast<TacticalHealth*>(c);
            if (!h->dead && h->gameObject().activeInHierarchy() && !h->gameObject().pendingDestroy())
                out.push_back(&h->gameObject());
        }
        return out;
    };
    kind.kill = [](GameObject& target, bool head) {
        TacticalHealth* h = healthOf(target);
        if (!h) return false;
        killAs(*h, head);
        return true;
    };
    addFighterKind(std::move(kind));
}

}  // namespace sf
