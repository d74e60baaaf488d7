/*
 * Takes hits off a fighter's hit points and runs its death. Hits arrive directly, through damage
 * and kill, or scaled by a body part, and all end in applyDamage, which either triggers the flinch
 * or walks the death sequence in a fixed order. Content calls, listeners and handlers run in the
 * middle of it and may destroy or revive the fighter, so the object is checked again between
 * stages.
 */
#include "kits/fps/character_damage_receiver.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "audio/audio_source.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/fps_enemy_ai.h"
#include "kits/fps/fps_player.h"
#include "render/animator.h"
#include "physics/nav_agent.h"

namespace sf {

void CharacterDamageReceiver::onEnable() {
    // Only the first activation records the starting value: a fighter switched off and on again at
    // 40 of 100 keeps 100 as its initial hit points.
    if (!activatedOnce_) {
        activatedOnce_ = true;
        initialHitPoints = hitPoints;
    }
    anyActivated.notify(*this);
}

FpsEnemyAI* CharacterDamageReceiver::ai() const { return getComponent<FpsEnemyAI>(); }

void CharacterDamageReceiver::applyDamage(const CharacterHit& hit) {
    if (dead || hitPoints <= 0 || hit.amount <= 0) return;
    hitPoints -= hit.amount;
    const bool fatal = hitPoints <= 0;
    // A hit of 50 on 30 hit points would leave -20; listeners see 0 instead.
    if (fatal) hitPoints = 0;
    // Listeners may destroy this object; keep it alive-checked from here on.
    Ref<CharacterDamageReceiver> self(this);
    if (!fatal) {
        // The kit's reaction to being shot: a flinch, and turn on whoever did it.
        static constexpr AnimParam kHit{"Hit"};
        if (auto* animator = getComponent<Animator>()) animator->setTrigger(kHit);
        // A hit without an attacker still causes the flinch but gives the AI nobody to turn on.
        if (FpsEnemyAI* brain = ai(); brain && hit.attacker) brain->alertTo(*hit.attacker);
    } else {
        // Set before the death calls, so a hit dealt from inside one of them is ignored by the
        // guard at the top. The count goes up here too, which is how a body part recognises a kill
        // even after a revival.
        dead = true;
        ++deaths;
        const CallList calls = onDeath;  // a call may destroy this object
        for (const BoundCall& c : calls) c.invoke();
        if (!self) return;
        died.notify(*this, hit);
        anyDied.notify(*this, hit);
        if (!self) return;
        bool kept = false;
        // The first handler to return true ends the search, and later ones are not asked.
        for (const auto& handler : deathHandlers)
            if (handler && handler(*this, hit)) {
                kept = true;
                break;
            }
        if (!self) return;
        if (kept) {
            if (dieSound)
                if (auto* src = getComponent<AudioSource>()) src->playOneShot(*dieSound);
            slowMotion();
        } else {
            kitDeath();
        }
        if (!self) return;
    }
    damaged.notify(*this, hit);
    if (!self) return;
    anyDamaged.notify(*this, hit);
}

BodyPartDamageReceiver* CharacterDamageReceiver::headPart() const {
    std::vector<BodyPartDamageReceiver*> parts;
    gameObject().getComponentsInChildren(parts);
    for (BodyPartDamageReceiver* p : parts)
        if (p->isHead() && p->owner() == this) return p;
    return nullptr;
}

// Builds the hit from the attacker's position and routes it. Through the head part the amount is
// scaled on the way, so 50 with a multiplier of 2 arrives as 100. The part calls applyDamage, not
// this method, so the routing cannot loop.
void CharacterDamageReceiver::damage(float amount, GameObject* attacker, bool head) {
    CharacterHit h;
    h.amount = amount;
    h.attacker = attacker;
    h.head = head;
    if (attacker) {
        h.attackerPosition = attacker->transform().position();
        // The parents are searched as well, so an object carried below the player counts as the
        // player's.
        h.byPlayer = attacker->getComponentInParent<FpsPlayer>() != nullptr;
        const Vec3 d = transform().position() - h.attackerPosition;
        if (glm::length(d) > 1e-5f) h.direction = glm::normalize(d);
    }
    // A hit on the head goes through the head part, whose rules (the headshot kill) apply.
    if (BodyPartDamageReceiver* part = head ? headPart() : nullptr) part->applyDamage(h);
    else applyDamage(h);
}

void CharacterDamageReceiver::kill(GameObject* attacker, bool head) {
    // The hit is at least 1 point, even when only a fraction is left.
    if (alive()) damage(std::max(hitPoints, 1.0f), attacker, head);
}

// Clears the dead flag but leaves the death count and the initial hit points as they were. A death
// handler can call this and return true to skip kitDeath.
void CharacterDamageReceiver::revive(float hp) {
    dead = false;
    hitPoints = hp;
    if (FpsEnemyAI* brain = ai()) {
        brain->setEnabled(true);
        brain->forgetTarget();
    }
    // Wherever the respawn puts it, it plans afresh from there.
    if (auto* agent = getComponent<NavAgent>()) {
        agent->resetPath();
        agent->isStopped = false;
    }
}

void CharacterDamageReceiver::kitDeath() {
    if (FpsEnemyAI* brain = ai()) {
        brain->forgetTarget();
        brain->setEnabled(false);
    }
    if (auto* agent = getComponent<NavAgent>()) {
        agent->resetPath();
        agent->isStopped = true;
    }
    // The body lies with the props now: shots and sight checks that look for fighters pass it by.
    std::function<void(GameObject&)> toPropLayer = [&](GameObject& o) {
        // Children move too, because the body parts' shapes sit on objects with layers of their
        // own.
        o.setLayer(0);
        for (auto& c : o.children()) toPropLayer(*c);
    };
    toPropLayer(gameObject());
    if (dieSound)
        if (auto* src = getComponent<AudioSource>()) src->playOneShot(*dieSound);
    slowMotion();
    if (removeBodyTime > 0) engine().destroy(gameObject(), removeBodyTime);
}

void CharacterDamageReceiver::slowMotion() {
    // A chance of 0.25 lets a draw of 0.2 through and stops 0.6. The separate test for 0 matters
    // because a draw of exactly 0 would otherwise pass.
    if (slowMotionChance <= 0 || random().value() > slowMotionChance) return;
    Time& t = engine().time();
    if (t.timeScale != 1) return;  // paused or already slowed: leave the clock alone
    t.timeScale = slowMotionScale;
    // Back to normal unless something else (a pause, a dialog) changed the scale meanwhile.
    static const auto token = std::make_shared<bool>(true);
    const float scale = slowMotionScale;
    // The scheduler is given game time, which runs slowly now: 0.8 real seconds at scale 0.35 are
    // 0.28 game seconds. The action captures only the scale, not the fighter, so it can still run
    // after the body is gone.
    engine().scheduler().scheduleAction(t.time + slowMotionSeconds * scale, token, [scale] {
        Time& now = engine().time();
        // Exact comparison works here because the clock was given this same float.
        if (now.timeScale == scale) now.timeScale = 1;
    });
}

void CharacterDamageReceiver::bind(Binder<CharacterDamageReceiver>& b) {
    using C = CharacterDamageReceiver;
    b.field("hitPoints", &C::hitPoints);
    b.field("initialHitPoints", &C::initialHitPoints);
    b.field("dead", &C::dead);
    b.field("deaths", &C::deaths);
    b.field("onDeath", &C::onDeath);
    b.field("deadReplacement", &C::deadReplacement);
    b.field("dieSound", &C::dieSound);
    b.field("slowMotionChance", &C::slowMotionChance);
    b.field("slowMotionScale", &C::slowMotionScale);
    b.field("slowMotionSeconds", &C::slowMotionSeconds);
    b.field("removeBodyTime", &C::removeBodyTime);
    b.field("healthbar", &C::healthbar);
    b.field("slider", &C::slider);
    b.field("modevalue", &C::modevalue);
    b.field("levelNo", &C::levelNo);
    b.field("Enemycontroller", &C::Enemycontroller);
    b.field("circleEffect", &C::circleEffect);
    b.field("coinEffect", &C::coinEffect);
    b.field("coinpos", &C::coinpos);
    b.field("replacements", &C::replacements);
    b.field("rand", &C::rand);
    b.field("floatingtext", &C::floatingtext);
    b.field("hit", &C::hit);
    b.field("skullObj", &C::skullObj);
    b.field("skullPos", &C::skullPos);
    b.method("ApplyDamage", &C::ApplyDamage);
}

}  // namespace sf
