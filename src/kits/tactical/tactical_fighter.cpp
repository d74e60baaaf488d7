/*
 * Runs a tactical fighter as a state machine: each frame it looks for its target, builds up
 * awareness while it sees it, and then advances, shoots, or runs for cover. Hits feed in from
 * outside through noticeAttack(), considerDodge() and die(), which change the same state that
 * update() reads. Movement goes through the NavAgent, and state changes set the animator's walk
 * and run flags. A cover point is claimed through its occupant field, so it has to be released
 * whenever the fighter gives it up or dies.
 */
#include "kits/tactical/tactical_fighter.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/random.h"
#include "kits/tactical/tactical_cover.h"
#include "kits/tactical/tactical_gun.h"
#include "kits/tactical/tactical_health.h"
#include "physics/nav_agent.h"
#include "physics/physics_world.h"
#include "render/animator.h"

namespace sf {

namespace {

constexpr AnimParam kWalk{"Walk"}, kRun{"Run"}, kShoot{"Shoot"}, kHit{"Hit"};

// Degrees in one radian, 180 / pi: multiplying turns radians into degrees, dividing turns them
// back.
constexpr float kDegrees = 57.2957795f;
constexpr float kTurnRate = 360;          // degrees per second while it faces its target
constexpr double kLookupInterval = 0.5;   // seconds between two searches for a missing target
constexpr float kArrived = 0.6f;          // close enough to a point it walked to
constexpr double kDodgeTime = 0.6;        // seconds a sidestep may take

bool isUnder(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// Distance on the ground plane; height is ignored, so a point on a slope or step can still count
// as reached.
float flatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

const char* TacticalFighter::stateName(State s) {
    switch (s) {
        case State::Idle: return "Idle";
        case State::Advance: return "Advance";
        case State::TakeCover: return "TakeCover";
        case State::Attack: return "Attack";
        case State::Dodge: return "Dodge";
        case State::Dead: return "Dead";
    }
    return "Idle";
}

void TacticalFighter::start() {
    if (!gun) gun = gameObject().getComponentInChildren<TacticalGun>(true);
    if (!agent) agent = getComponent<NavAgent>();
    if (!animator) animator = gameObject().getComponentInChildren<Animator>(true);
    findTarget();
}

// Keeps a target as long as it is active. Otherwise it searches by tag at most once per
// kLookupInterval and reports false in between, so a scene without a target is not searched every
// frame.
bool TacticalFighter::findTarget() {
    if (target && target->activeInHierarchy()) return true;
    const double now = engine().time().time;
    if (now < nextLookup_) return false;
    nextLookup_ = now + kLookupInterval;
    target = targetTag.empty() ? nullptr : engine().scene().findWithTag(targetTag);
    return static_cast<bool>(target);
}

Vec3 TacticalFighter::eyePosition() const { return transform().position() + Vec3(0, eyeHeight, 0); }

Vec3 TacticalFighter::aimPoint() const {
    return target ? target->transform().position() + Vec3(0, targetHeight, 0) : lastKnownPosition;
}

bool TacticalFighter::seesTarget() const {
    if (!target || !target->activeInHierarchy()) return false;
    const Vec3 eye = eyePosition();
    const Vec3 to = aimPoint() - eye;
    const float dist = glm::length(to);
    if (dist > sightRange) return false;
    if (dist < 1e-3f) return true;
    const Vec3 dir = to / dist;
    const Vec3 fwd = transform().forward();
    // Both directions are flattened, so height does not narrow the view. Flattening shortens
    // `dir`, hence the cosine is scaled by its flat length. A field of view of 120 gives a half
    // angle of 60 and a cosine of 0.5; 360 or more skips the test.
    if (fieldOfView < 360 && glm::dot(Vec3(fwd.x, 0, fwd.z), Vec3(dir.x, 0, dir.z)) <
                                 std::cos(fieldOfView * 0.5f / kDegrees) * glm::length(Vec2(dir.x, dir.z)))
        return false;
    // The ray starts inside the fighter, so its own shapes are skipped. The first other hit
    // decides: part of the target means seen, anything else blocks the view. This relies on hits
    // being ordered from near to far.
    for (const RaycastHit& h : physics().raycastAll(eye, dir, dist, static_cast<uint32_t>(sightMask))) {
        if (isUnder(h.gameObject(), gameObject())) continue;
        return isUnder(h.gameObject(), *target);
    }
    return true;  // nothing in between
}

// Does nothing when the state is unchanged, so the animator flags are written only on a
// transition. `currentState` is the readable copy of `state_` and must change together with it.
void TacticalFighter::setState(State s) {
    if (state_ == s) return;
    state_ = s;
    currentState = stateName(s);
    if (!animator) return;
    animator->setBool(kWalk, s == State::Advance || s == State::TakeCover || s == State::Dodge);
    // A dash for cover or out of the line of fire is a run.
    animator->setBool(kRun, s == State::TakeCover || s == State::Dodge);
}

void TacticalFighter::flinch() {
    if (animator) animator->setTrigger(kHit);
}

void TacticalFighter::moveTo(Vec3 point) {
    if (!agent) return;
    agent->isStopped = false;
    agent->setDestination(point);
}

void TacticalFighter::holdStill() {
    if (agent && agent->hasPath()) agent->resetPath();
}

void TacticalFighter::faceTarget(float dt) {
    const Vec3 to = aimPoint() - transform().position();
    if (glm::length(Vec2(to.x, to.z)) < 1e-3f) return;
    const float want = std::atan2(to.x, to.z) * kDegrees;
    const float have = transform().eulerAngles().y;
    // Brings the difference into -180 to 180 so that the fighter turns the short way: from 350 to
    // 10 degrees, 10 - 350 + 540 = 200, and 200 - 180 = 20, not -340.
    float delta = std::fmod(want - have + 540.0f, 360.0f) - 180.0f;
    const float step = kTurnRate * dt;
    if (std::abs(delta) > step) delta = delta > 0 ? step : -step;
    transform().setEulerAngles({0, have + delta, 0});
}

// Picks the lowest score among active covers that are free, within coverRadius of the fighter and
// within attackRange of its foe. The cover it already holds is left out, so a successful pick
// means a move. Returns null when none qualifies.
TacticalCover* TacticalFighter::pickCover() const {
    const Vec3 me = transform().position();
    const Vec3 foe = target ? target->transform().position() : lastKnownPosition;
    TacticalCover* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Component* c : engine().liveComponents(registry().of<TacticalCover>())) {
        auto* cover = static_cast<TacticalCover*>(c);
        if (!cover->gameObject().activeInHierarchy() || !cover->freeFor(*this) || cover == cover_.get()) continue;
        const Vec3 at = cover->transform().position();
        const float fromMe = flatDistance(me, at);
        const float toFoe = flatDistance(at, foe);
        if (fromMe > coverRadius || toFoe > attackRange) continue;
        // Short walks that bring it nearer its target win.
        const float score = fromMe + 0.5f * toFoe;
        // A 4 m walk to a cover 10 m from the foe scores 9; a 6 m walk to one 4 m away scores 8
        // and wins.
        if (score < bestScore) bestScore = score, best = cover;
    }
    return best;
}

// Clears the occupant only if it is this fighter, so another fighter's claim is left alone.
void TacticalFighter::releaseCover() {
    if (cover_ && cover_->occupant.get() == this) cover_->occupant = nullptr;
    cover_ = nullptr;
}

// The order matters: awareness comes first, then a running dodge or dash for cover, which returns
// early, and only then the choice between attack and advance. A fighter therefore does not shoot
// while dodging or running to cover.
void TacticalFighter::update() {
    if (state_ == State::Dead) return;
    const Time& t = engine().time();
    const float dt = t.deltaTime;
    if (dt <= 0) return;
    const double now = t.time;

    const bool haveTarget = findTarget();
    // Sight is checked a few times a second: a ray per fighter per frame buys nothing.
    if (now >= nextSight_) {
        nextSight_ = now + sightInterval;
        sawTarget_ = haveTarget && seesTarget();
    }
    // Between two sight checks the last answer stands, so the fighter may react up to
    // sightInterval late.
    const bool sees = haveTarget && sawTarget_;
    if (sees) {
        lastKnownPosition = target->transform().position();
        // With a rate of 2, half a second of sight makes it aware. Nothing here lowers awareness
        // again, so losing sight leads to a pursuit and not back to idling.
        awareness = std::min(1.0f, awareness + awarenessRate * dt);
        if (awareness >= 1) aware = true;
    }
    if (!aware || !haveTarget) {
        holdStill();
        setState(State::Idle);
        return;
    }

    if (state_ == State::Dodge && now < dodgeUntil_) return;

    const float dist = flatDistance(transform().position(), target->transform().position());
    if (state_ == State::TakeCover && cover_) {
        if (flatDistance(transform().position(), cover_->transform().position()) > kArrived &&
            agent && agent->hasPath())
            return;
        engagedSince_ = now;  // in cover now: fight from here
        setState(State::Attack);
    }

    if (sees && dist <= attackRange) {
        if (state_ != State::Attack) {
            holdStill();
            engagedSince_ = now;
            setState(State::Attack);
        }
        faceTarget(dt);
        if (gun && gun->fireAt(aimPoint()) && animator) animator->setTrigger(kShoot);
        // After coverHoldTime of fighting from one spot it looks for another cover.
        if (now - engagedSince_ >= coverHoldTime) {
            if (TacticalCover* next = pickCover()) {
                releaseCover();
                cover_ = next;
                // Claimed on departure, not on arrival, so that no other fighter picks the same
                // cover meanwhile.
                next->occupant = this;
                moveTo(next->transform().position());
                setState(State::TakeCover);
            } else {
                // No cover was available; restarting the clock puts off the next search by a full
                // coverHoldTime.
                engagedSince_ = now;
            }
        }
        return;
    }

    // Out of sight or out of range: close in on where it was last seen, then on the target itself.
    if (state_ != State::Advance) {
        releaseCover();
        setState(State::Advance);
        // Makes the plan below run in this same frame instead of waiting out an older interval.
        nextPlan_ = 0;
    }
    if (now >= nextPlan_) {
        nextPlan_ = now + repathInterval;
        const bool reachedLastSeen = flatDistance(transform().position(), lastKnownPosition) <= kArrived;
        moveTo(reachedLastSeen ? target->transform().position() : lastKnownPosition);
    }
}

// Being hit makes the fighter fully aware at once, without sight. The attacker replaces the
// current target, unless there is none or it belongs to the fighter itself.
void TacticalFighter::noticeAttack(const TacticalHit& hit) {
    if (state_ == State::Dead) return;
    aware = true;
    awareness = 1;
    if (hit.attacker && !isUnder(*hit.attacker, gameObject())) {
        target = hit.attacker;
        lastKnownPosition = hit.attacker->transform().position();
    }
}

// The cooldown starts only with an actual dodge, so a failed roll leaves the next hit free to try
// again.
void TacticalFighter::considerDodge(const TacticalHit& hit) {
    if (state_ == State::Dead || !agent) return;
    const double now = engine().time().time;
    if (now - lastDodge_ < dodgeCooldown) return;
    if (random().value() >= dodgeChance) return;
    Vec3 along = hit.direction;
    if (glm::length(Vec2(along.x, along.z)) < 1e-3f) along = transform().forward();
    // The cross product with up gives the sideways direction: an attack along (0, 0, 1) yields (1,
    // 0, 0). The fallback above prevents normalizing a zero vector when the attack has no
    // horizontal direction.
    const Vec3 across = glm::normalize(glm::cross(Vec3(0, 1, 0), Vec3(along.x, 0, along.z)));
    const float side = random().value() < 0.5f ? -1.0f : 1.0f;
    lastDodge_ = now;
    dodgeUntil_ = now + kDodgeTime;
    moveTo(transform().position() + across * (side * dodgeDistance));
    setState(State::Dodge);
}

// Runs once, since the state is set to Dead before the rest. The cover is released first so that
// others can use it while the body still lies there.
void TacticalFighter::die(const TacticalHit& fatal) {
    if (state_ == State::Dead) return;
    releaseCover();
    setState(State::Dead);
    if (agent) {
        agent->resetPath();
        agent->setEnabled(false);
    }
    // Bodies below the fighter that were carried along (kinematic) fall as a ragdoll; without
    // any, the animator's death pose shows the fall.
    std::vector<Rigidbody*> bodies;
    gameObject().getComponentsInChildren<Rigidbody>(bodies);
    Vec3 push = fatal.direction;
    push.y = 0;
    // Only the direction of the fatal hit counts; the strength is ragdollPush. Without a direction
    // the push stays zero and the bodies simply fall.
    if (glm::length(push) > 1e-4f) push = glm::normalize(push) * ragdollPush;
    for (Rigidbody* rb : bodies) {
        if (!rb->isKinematic) continue;
        rb->isKinematic = false;
        rb->useGravity = true;
        ragdoll_ = true;
        if (glm::length(push) == 0) continue;
        // Once the simulation has taken the body over (the next physics step); above its centre,
        // so that it tips over rather than slides.
        Ref<Rigidbody> body(rb);
        const float lift = eyeHeight * 0.8f;
        Engine& e = engine();
        // One and a half fixed steps: with a step of 0.02 s the push comes 0.03 s later. The body
        // is held by a Ref and checked again, as it may be gone by then.
        e.scheduler().scheduleAction(e.time().time + Time::fixedDeltaTime * 1.5, rb->aliveToken(), [body, push, lift] {
            if (body) body->addForceAtPosition(push, body->position() + Vec3(0, lift, 0), ForceMode::Impulse);
        });
    }
    if (animator) {
        animator->setBool(kWalk, false);
        animator->play("Death");
    }
    engine().destroy(gameObject(), bodyRemovalTime);
    setEnabled(false);
}

// A dead fighter is skipped because die() has already cleared the path and disabled the agent
// before it disables this component.
void TacticalFighter::onDisable() {
    if (state_ != State::Dead) holdStill();
}

void TacticalFighter::bind(Binder<TacticalFighter>& b) {
    b.field("target", &TacticalFighter::target);
    b.field("targetTag", &TacticalFighter::targetTag);
    b.field("gun", &TacticalFighter::gun);
    b.field("agent", &TacticalFighter::agent);
    b.field("animator", &TacticalFighter::animator);
    b.field("sightRange", &TacticalFighter::sightRange);
    b.field("fieldOfView", &TacticalFighter::fieldOfView);
    b.field("eyeHeight", &TacticalFighter::eyeHeight);
    b.field("targetHeight", &TacticalFighter::targetHeight);
    b.field("sightMask", &TacticalFighter::sightMask);
    b.field("awarenessRate", &TacticalFighter::awarenessRate);
    b.field("attackRange", &TacticalFighter::attackRange);
    b.field("coverRadius", &TacticalFighter::coverRadius);
    b.field("coverHoldTime", &TacticalFighter::coverHoldTime);
    b.field("dodgeChance", &TacticalFighter::dodgeChance);
    b.field("dodgeCooldown", &TacticalFighter::dodgeCooldown);
    b.field("dodgeDistance", &TacticalFighter::dodgeDistance);
    b.field("bodyRemovalTime", &TacticalFighter::bodyRemovalTime);
    b.field("ragdollPush", &TacticalFighter::ragdollPush);
    b.field("repathInterval", &TacticalFighter::repathInterval);
    b.field("sightInterval", &TacticalFighter::sightInterval);
    b.field("awareness", &TacticalFighter::awareness);
    b.field("aware", &TacticalFighter::aware);
    // Bound to the text copy: writing it does not change `state_`, which update() goes by.
    b.field("state", &TacticalFighter::currentState);
}

}  // namespace sf
