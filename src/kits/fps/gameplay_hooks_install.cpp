#include "kits/fps/gameplay_hooks_install.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/gameplay_hooks.h"
#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_look.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/lean_damage_receiver.h"
#include "kits/fps/player_shot.h"
#include "kits/fps/props.h"
#include "physics/collider.h"

namespace sf {

namespace {

constexpr float kDegrees = 57.2957795f;

std::vector<FighterKind>& fighterKinds() {
    static std::vector<FighterKind> kinds;
    return kinds;
}

CharacterDamageReceiver* receiverOf(GameObject& target) {
    if (auto* r = target.getComponentInParent<CharacterDamageReceiver>()) return r;
    return target.getComponentInChildren<CharacterDamageReceiver>();
}

GameObject* attackerObject() {
    FpsPlayer* p = findPlayer();
    return p ? &p->gameObject() : nullptr;
}

// A player's shot of `amount` on the fighter `r`: on its head part when asked and it has one.
void shootFighter(CharacterDamageReceiver& r, float amount, bool head) {
    GameObject* player = attackerObject();
    if (head) {
        if (BodyPartDamageReceiver* part = r.headPart()) {
            Shot shot;
            shot.hit = playerHit(amount, player, part->transform().position());
            shot.point = part->transform().position();
            deliverPlayerShot(shot, part->gameObject());
            return;
        }
    }
    // As a real shot on the body: the game's gates (no friendly fire) apply.
    Shot shot;
    shot.hit = playerHit(amount, player, r.transform().position());
    shot.hit.head = head;
    shot.point = r.transform().position();
    if (layers::isFighter(r.gameObject().layer())) deliverPlayerShot(shot, r.gameObject());
    else r.applyDamage(shot.hit);
}

bool lookBy(float yaw, float pitch, std::string& error) {
    FpsPlayer* p = findPlayer();
    if (!p) return error = "no player in this scene", false;
    if (auto* look = p->getComponent<FpsLook>()) {
        look->turn(yaw, pitch);
        return true;
    }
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
    // An object with a shape of its own is aimed at the middle of that shape (a fighter's body,
    // not its feet); anything else at its position.
    Vec3 at = target.transform().position();
    if (auto* shape = target.getComponent<Collider>()) at = shape->frame(worldPose(target)).position;
    const Vec3 d = at - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-4f && std::abs(d.y) < 1e-4f) return error = "the player stands at " + target.path(), false;
    if (flat >= 1e-4f) p->transform().setRotation(eulerToQuat({0, std::atan2(d.x, d.z) * kDegrees, 0}));
    if (pivot) pivot->transform().setLocalRotation(eulerToQuat({-std::atan2(d.y, flat) * kDegrees, 0, 0}));
    return true;
}

bool damageTarget(GameObject& target, float amount, bool head, std::string& error) {
    if (target.getComponent<BodyPartDamageReceiver>() && !head) {
        // A body part named directly takes the shot itself (a head part as a head hit).
        Shot shot;
        shot.hit = playerHit(amount, attackerObject(), target.transform().position());
        shot.point = target.transform().position();
        deliverPlayerShot(shot, target);
        return true;
    }
    if (CharacterDamageReceiver* r = receiverOf(target)) {
        shootFighter(*r, amount, head);  // a dead fighter absorbs it
        return true;
    }
    if (auto* p = target.getComponentInParent<FpsPlayer>()) {
        p->damage(amount, nullptr, false);
        return true;
    }
    if (auto* lean = target.getComponent<LeanDamageReceiver>()) {
        lean->ApplyDamage(amount);
        return true;
    }
    // Props and other kits' receivers take it as the player's weapon hands it out.
    bool takes = target.getComponent<BreakableObject>() || target.getComponent<FallingObject>() ||
                 target.getComponent<ExplosiveObject>() || target.getComponent<MineObject>() ||
                 !target.getComponents<ShotReceiver>().empty();
    // The game's own props take a shot through a damage operation of their own.
    for (auto& c : target.components())
        if (const MethodInfo* m = c->type().method("ApplyDamage"); m && m->arg == ValueKind::Float) takes = true;
    if (takes) {
        Shot shot;
        shot.hit = playerHit(amount, attackerObject(), target.transform().position());
        shot.point = target.transform().position();
        deliverPlayerShot(shot, target);
        return true;
    }
    return error = "nothing at " + target.path() + " takes damage", false;
}

// A player's shot of all its hit points; a fighter that a player's shot may not hurt (a team mate
// in a match) still dies, of a hit from no one, as it would of any other fighter's.
void killFighter(CharacterDamageReceiver& r, bool head) {
    if (!r.alive()) return;
    if (playerMayHurt(r.gameObject())) {
        shootFighter(r, std::max(r.hitPoints, 1.0f), head);
        return;
    }
    Hit h;
    h.amount = std::max(r.hitPoints, 1.0f);
    h.head = head;
    r.applyDamage(h);
}

bool killTargets(GameObject* target, bool head, std::string& error) {
    if (target) {
        if (CharacterDamageReceiver* r = receiverOf(*target)) {
            killFighter(*r, head);
            return true;
        }
        for (const FighterKind& k : fighterKinds())
            if (k.kill && k.kill(*target, head)) return true;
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
        if (r->alive() && r->gameObject().activeInHierarchy() && !r->gameObject().pendingDestroy()) alive.emplace_back(r);
    }
    std::vector<Ref<GameObject>> others;
    for (const FighterKind& k : fighterKinds())
        if (k.live)
            for (GameObject* o : k.live()) others.emplace_back(o);
    if (alive.empty() && others.empty()) return error = "no live fighter in this scene", false;
    for (auto& r : alive)
        if (r) killFighter(*r, head);
    for (auto& o : others)
        if (o)
            for (const FighterKind& k : fighterKinds())
                if (k.kill && k.kill(*o, head)) break;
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

void addFighterKind(FighterKind kind) { fighterKinds().push_back(std::move(kind)); }

void installFpsGameplayHooks() {
    GameplayHooks& h = gameplayHooks();
    h.look = lookBy;
    h.aim = aimAt;
    h.damage = damageTarget;
    h.kill = killTargets;
}

}  // namespace sf
