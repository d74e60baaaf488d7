#include "kits/fps/gameplay_hooks_install.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/gameplay_hooks.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_player.h"

namespace sf {

namespace {

constexpr float kDegrees = 57.2957795f;

CharacterDamageReceiver* receiverOf(GameObject& target) {
    if (auto* r = target.getComponentInParent<CharacterDamageReceiver>()) return r;
    return target.getComponentInChildren<CharacterDamageReceiver>();
}

GameObject* attackerObject() {
    FpsPlayer* p = findPlayer();
    return p ? &p->gameObject() : nullptr;
}

bool lookBy(float yaw, float pitch, std::string& error) {
    FpsPlayer* p = findPlayer();
    if (!p) return error = "no player in this scene", false;
    p->transform().rotate({0, yaw, 0});
    // Positive pitch looks up; turning about +x looks down, hence the sign.
    if (GameObject* pivot = p->viewPivot()) pivot->transform().rotate({-pitch, 0, 0});
    return true;
}

bool aimAt(GameObject& target, std::string& error) {
    FpsPlayer* p = findPlayer();
    if (!p) return error = "no player in this scene", false;
    GameObject* pivot = p->viewPivot();
    const Vec3 from = pivot ? pivot->transform().position() : p->transform().position();
    const Vec3 d = target.transform().position() - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-4f && std::abs(d.y) < 1e-4f) return error = "the player stands at " + target.path(), false;
    if (flat >= 1e-4f) p->transform().setRotation(eulerToQuat({0, std::atan2(d.x, d.z) * kDegrees, 0}));
    if (pivot) pivot->transform().setLocalRotation(eulerToQuat({-std::atan2(d.y, flat) * kDegrees, 0, 0}));
    return true;
}

bool damageTarget(GameObject& target, float amount, bool head, std::string& error) {
    if (CharacterDamageReceiver* r = receiverOf(target)) {
        r->damage(amount, attackerObject(), head);  // a dead fighter absorbs it
        return true;
    }
    if (auto* p = target.getComponentInParent<FpsPlayer>()) {
        p->damage(amount, nullptr, false);
        return true;
    }
    return error = "nothing at " + target.path() + " takes damage", false;
}

bool killTargets(GameObject* target, bool head, std::string& error) {
    if (target) {
        if (CharacterDamageReceiver* r = receiverOf(*target)) {
            r->kill(attackerObject(), head);
            return true;
        }
        if (auto* p = target->getComponentInParent<FpsPlayer>()) {
            p->kill();
            return true;
        }
        return error = "nothing at " + target->path() + " can be killed", false;
    }
    // Collect first: each death may spawn, remove or replace fighters.
    std::vector<Ref<CharacterDamageReceiver>> alive;
    for (Component* c : engine().liveComponents(registry().of<CharacterDamageReceiver>())) {
        auto* r = static_cast<CharacterDamageReceiver*>(c);
        if (!r->dead && r->gameObject().activeInHierarchy() && !r->gameObject().pendingDestroy()) alive.emplace_back(r);
    }
    if (alive.empty()) return error = "no live fighter in this scene", false;
    GameObject* attacker = attackerObject();
    for (auto& r : alive)
        if (r) r->kill(attacker, head);
    return true;
}

}  // namespace

FpsPlayer* findPlayer() {
    FpsPlayer* fallback = nullptr;
    for (Component* c : engine().liveComponents(registry().of<FpsPlayer>())) {
        auto* p = static_cast<FpsPlayer*>(c);
        if (p->gameObject().activeInHierarchy()) return p;
        if (!fallback) fallback = p;
    }
    return fallback;
}

void installFpsGameplayHooks() {
    GameplayHooks& h = gameplayHooks();
    h.look = lookBy;
    h.aim = aimAt;
    h.damage = damageTarget;
    h.kill = killTargets;
}

}  // namespace sf
