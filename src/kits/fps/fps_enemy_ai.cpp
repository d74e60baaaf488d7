/*
 * Runs a fighter as a chain of choices made afresh in update(): attack or chase a visible target,
 * search for a lost one, else hunt, patrol or idle. look() picks the target at intervals, and
 * cheaper checks follow it in between; what they find is left in target_, targetVisible and
 * lastVisiblePosition, which the movement code reads. Movement goes through moveTo() and halt(),
 * which share pathGoal_ to limit how often a path is planned. The static live_ list lets fighters
 * find one another, and its order decides who may hunt first. start() has to run before update(),
 * since it looks up the agent, animator, receiver and weapon.
 */
#include "kits/fps/fps_enemy_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fighter_weapon.h"
#include "kits/fps/fps_movement.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/waypoint_group.h"
#include "physics/nav_agent.h"
#include "physics/physics_world.h"
#include "render/animator.h"

namespace sf {

namespace {

constexpr AnimParam kWalk{"Walk"}, kRun{"Run"}, kShoot{"Shoot"};

// Angle in degrees between two directions seen from above. When either has no horizontal part it
// returns 0, so a target straight overhead counts as being dead ahead. The clamp matters because
// rounding can push the dot product just past 1, where acos gives NaN.
float flatAngle(Vec3 forward, Vec3 toward) {
    forward.y = toward.y = 0;
    if (glm::length(forward) < 1e-5f || glm::length(toward) < 1e-5f) return 0;
    const float c = glm::dot(glm::normalize(forward), glm::normalize(toward));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

}  // namespace

// Setting the lowest bit keeps the seed from being zero: the shifts and xors in random01() would
// turn a zero state into zero for good.
void FpsEnemyAI::awake() {
    // Its own generator, so that fighters' choices do not shift the game's random sequence.
    rng_ = static_cast<uint32_t>(creationSeq() * 2654435761u) | 1u;
}

// A xorshift step whose low 24 bits are scaled to 0..1, both ends included.
float FpsEnemyAI::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0xffffff);
}

void FpsEnemyAI::onEnable() {
    // The search keeps a fighter from being listed twice, which would make it count twice against
    // the cap on hunters.
    if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
}

void FpsEnemyAI::onDisable() {
    std::erase(live_, this);
    halt();
}

void FpsEnemyAI::start() {
    agent_ = getComponent<NavAgent>();
    animator_ = getComponent<Animator>();
    receiver_ = getComponent<CharacterDamageReceiver>();
    weapon_ = gameObject().getComponent<FighterWeapon>();
    if (weapon_) {
        // FighterWeapon is not a Component itself, so the cast crosses over to the component side
        // of the same object. fireWeapon() needs both pointers, so a weapon that is no component
        // would not fire.
        weaponComponent_ = dynamic_cast<Component*>(weapon_);
    } else {
        // Without a FighterWeapon, the first other component with an argument-free "Fire" method
        // serves as the weapon.
        for (auto& c : gameObject().components())
            if (const MethodInfo* m = c->type().method("Fire"); m && m->arg == ValueKind::None && c.get() != this) {
                weaponComponent_ = c.get();
                fireMethod_ = m;
                break;
            }
    }
    // Comes before the first attack time is drawn, because the tuning may scale attackInterval.
    takeLevelTuning();
    const double now = engine().time().time;
    nextSight_ = now + random01() * sightInterval;  // spread the checks of a wave over frames
    nextAttack_ = now + random01() * attackInterval;
}

// A fighter without a damage receiver counts as alive.
bool FpsEnemyAI::alive() const { return !receiver_ || receiver_->alive(); }

GameObject* FpsEnemyAI::playerObject() const {
    FpsPlayer* p = findPlayer();
    return p ? &p->gameObject() : nullptr;
}

FpsMovement* FpsEnemyAI::playerMovement() const {
    GameObject* p = playerObject();
    return p ? p->getComponent<FpsMovement>() : nullptr;
}

void FpsEnemyAI::setWaypointGroup(WaypointGroup* group) {
    waypointGroup = group;
    waypoint_ = 0;
    routeForward_ = true;
}

void FpsEnemyAI::forgetTarget() {
    target_.reset();
    targetAI_.reset();
    targetVisible = false;
    aware_ = false;
    lostFor_ = searched_ = 0;
    // A goal this far off differs from any real one by more than a metre, so the next moveTo()
    // plans a path at once instead of waiting for nextPath_.
    pathGoal_ = Vec3(1e9f);
}

// Makes the attacker the target before it has been seen. Its present position becomes the last
// seen one, so if the look that follows fails, update() still goes there to search. Being hit
// again by the current target leaves the search timers running.
void FpsEnemyAI::alertTo(GameObject& attacker) {
    if (!isActiveAndEnabled() || !alive()) return;
    GameObject& root = rootOf(attacker);
    if (auto* p = root.getComponent<FpsPlayer>()) {
        if (friendly || p->dead) return;
    } else if (auto* other = root.getComponent<FpsEnemyAI>()) {
        if (other->friendly == friendly || !other->alive()) return;
        targetAI_ = other;
    } else {
        return;  // a prop or a blast: nobody to fight back
    }
    if (!target_ || target_.get() != &root) {
        target_ = &root;
        if (!root.getComponent<FpsEnemyAI>()) targetAI_.reset();
        lastVisiblePosition = root.transform().position();
        targetVisible = false;
        lostFor_ = searched_ = 0;
    }
    aware_ = true;
    // aware_ lifts only the field of view for that look; sight range and a clear line still apply.
    nextSight_ = engine().time().time;  // look at once
}

bool FpsEnemyAI::canSee(GameObject& node, float nodeEyeHeight) const {
    const Vec3 from = transform().position() + Vec3(0, eyeHeight, 0);
    const Vec3 to = node.transform().position() + Vec3(0, nodeEyeHeight, 0);
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // Eyes at the same spot leave no direction to cast along, and the division below would be by
    // zero.
    if (len < 1e-4f) return true;
    if (!hasPhysics()) return true;
    // The first blocker past the looker's own colliders decides.
    const auto hit = physics().raycast(from, d / len, len + 0.3f, sightMaskBits(), false, &gameObject());
    if (!hit) return true;
    GameObject& o = hit->gameObject();
    // A hit anywhere under the node's root counts too, so a lean object is also seen when the ray
    // meets the player's body first.
    return isWithin(o, node) || isWithin(o, rootOf(node));
}

void FpsEnemyAI::gatherCandidates(std::vector<Candidate>& out) const {
    if (!friendly) {
        if (FpsPlayer* p = findPlayer(); p && !p->dead && p->gameObject().activeInHierarchy()) {
            auto* move = p->getComponent<FpsMovement>();
            out.push_back({&p->gameObject(), nullptr, move ? move->eyeHeight() : 1.6f});
            // The lean object goes in with no AI and an eye height of 0, and look() tells it from
            // the player's body by that pair.
            if (move && move->leanObject && move->leanObject->activeInHierarchy())
                out.push_back({move->leanObject.get(), nullptr, 0.0f});
        }
    }
    for (FpsEnemyAI* other : live_)
        if (other != this && other->friendly != friendly && other->alive())
            out.push_back({&other->gameObject(), other, other->eyeHeight});
}

void FpsEnemyAI::look() {
    const Vec3 here = transform().position();
    const Vec3 facing = transform().forward();
    std::vector<Candidate> candidates;
    gatherCandidates(candidates);
    const Candidate* best = nullptr;
    float bestDistance = 1e30f;
    bool currentSeen = false;
    for (const Candidate& c : candidates) {
        const Vec3 toward = c.node->transform().position() - here;
        const float d = glm::length(toward);
        // No sight range is blindness, even for a fighter standing on the very spot of another.
        if (sightRange <= 0 || d > sightRange) continue;
        // Also true for the player's body while the lean object is the target, and the other way
        // round, since both hang under one root. A tracked target is noticed even outside the
        // field of view.
        const bool tracked = target_.get() == c.node || (target_ && isWithin(*c.node, rootOf(*target_)));
        // fieldOfView is the whole cone, so 150 allows 75 degrees to either side. Being noticed is
        // not enough: canSee() must still find a clear line.
        const bool noticed = d <= hearingRange || aware_ || tracked || flatAngle(facing, toward) <= fieldOfView / 2;
        if (!noticed || !canSee(*c.node, c.eye)) continue;
        if (target_.get() == c.node) currentSeen = true;
        // The player's body before a lean object that shows beside it.
        const float rank = c.eye == 0 && !c.ai ? d + 1.0f : d;
        if (rank < bestDistance) {
            bestDistance = rank;
            best = &c;
        }
    }
    // An alert is spent by one look, whether or not that look finds anything.
    aware_ = false;
    if (!best) {
        // target_ stays set, which is what sends update() into its search rather than back to the
        // route.
        targetVisible = false;
        return;
    }
    // Stay on a target still in sight unless another one is much nearer.
    if (currentSeen && best->node != target_.get()) {
        const float dCurrent = glm::distance(here, target_->transform().position());
        // With the current target at 20 m, a rival ranked 15 is ignored and one ranked 11 takes
        // over, as the limit is 12. This keeps a fighter from swinging between two foes at similar
        // distances.
        if (bestDistance > dCurrent * 0.6f) {
            targetVisible = true;
            return;
        }
    }
    if (best->node != target_.get()) {
        target_ = best->node;
        targetAI_ = best->ai;
        lostFor_ = searched_ = 0;
    }
    // Taken anew because the player's eye height changes with stance, and the checks between looks
    // aim at this height.
    targetEyeHeight = best->eye;
    targetVisible = true;
}

// Speed and the stopped flag are set on each call, but planning is rationed. A goal less than a
// metre from the last one waits for repathInterval, while a goal that jumped farther is planned
// for at once.
void FpsEnemyAI::moveTo(Vec3 where, float speed, bool force) {
    if (!agent_) return;
    agent_->speed = speed;
    agent_->isStopped = false;
    const double now = engine().time().time;
    if (!force && now < nextPath_ && glm::distance(where, pathGoal_) < 1.0f) return;
    nextPath_ = now + repathInterval;
    pathGoal_ = where;
    agent_->setDestination(where);
}

void FpsEnemyAI::halt() {
    if (agent_) agent_->isStopped = true;
    // Clearing the goal lets a fighter that stops and sets off again plan without delay, even to
    // the same place.
    pathGoal_ = Vec3(1e9f);
}

void FpsEnemyAI::faceToward(Vec3 where, float dt) {
    Vec3 flat = where - transform().position();
    flat.y = 0;
    if (glm::length(flat) < 1e-4f) return;
    const Quat current = transform().rotation();
    const Quat wanted = lookRotation(glm::normalize(flat));
    // A quaternion and its negative are the same rotation, so the absolute dot product gives the
    // shorter angle.
    const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(current, wanted)))));
    // The share of the remaining turn allowed in this frame: at 360 degrees per second and 0.02 s
    // that is 7.2 degrees, so with 90 left t is 0.08.
    const float t = angle > 1e-4f ? std::min(1.0f, turnSpeed * dt / angle) : 1.0f;
    transform().setRotation(glm::slerp(current, wanted, t));
}

void FpsEnemyAI::fireWeapon() {
    ++attacks;
    if (animator_) animator_->setTrigger(kShoot);
    if (weapon_ && weaponComponent_) weapon_->Fire();
    else if (fireMethod_ && weaponComponent_) fireMethod_->call(*weaponComponent_, {});
}

// Turns first and tests the angle afterwards, so this frame's turn already counts. A shot needs
// three things together: the interval has passed, the reaction pause is over and the target lies
// within faceAngle.
void FpsEnemyAI::attack(float dt) {
    const Vec3 at = target_->transform().position();
    halt();
    faceToward(at, dt);
    const double now = engine().time().time;
    if (now < nextAttack_ || !reactionOver(now) ||
        flatAngle(transform().forward(), at - transform().position()) > faceAngle)
        return;
    // Spreads the gaps between 0.75 and 1.25 of attackInterval, so fighters do not fall into step.
    // The time moves on only with a shot, so waiting to turn costs no extra interval.
    nextAttack_ = now + attackInterval * (0.75f + 0.5f * random01());
    fireWeapon();
}

void FpsEnemyAI::patrol(float dt) {
    WaypointGroup* route = waypointGroup.get();
    if (!route || route->count() == 0) return;
    mode = "patrol";
    const Vec3 point = route->pointAt(waypoint_);
    Vec3 flat = point - transform().position();
    flat.y = 0;
    // Height is left out, so a point placed above or below the fighter's origin can still be
    // reached.
    if (glm::length(flat) <= waypointTolerance) {
        halt();
        pausedFor_ += dt;
        if (pausedFor_ >= waypointPause) {
            pausedFor_ = 0;
            waypoint_ = route->next(waypoint_, routeForward_);
        }
        return;
    }
    moveTo(point, patrolSpeed, false);
}

void FpsEnemyAI::update() {
    const float dt = engine().time().deltaTime;
    // A paused game or a dead fighter stops here, leaving mode and target as they were.
    if (dt <= 0 || !alive()) return;
    const double now = engine().time().time;
    // The model walks while the agent carries it, and runs when it goes faster than its patrol pace.
    if (animator_ && agent_) {
        const bool moving = !agent_->isStopped && glm::length(agent_->velocity()) > 0.1f;
        animator_->setBool(kWalk, moving);
        animator_->setBool(kRun, moving && agent_->speed > patrolSpeed + 0.01f);
    }

    // A target that died or left the scene is dropped.
    if (target_) {
        const bool gone = !target_->activeInHierarchy() || (targetAI_ && !targetAI_->alive());
        // For the lean object the player is found through the root, so the player's death drops
        // that target too.
        const FpsPlayer* p = targetAI_ ? nullptr : rootOf(*target_).getComponent<FpsPlayer>();
        if (gone || (p && p->dead)) forgetTarget();
    } else if (targetAI_) {
        targetAI_.reset();
    }
    // Reads the mode left by the previous frame and may forget a target it is stuck on, so it runs
    // before visibility is noted below.
    trackMovement(dt);
    // Remembered before looking, so that noteSighting() can tell a fresh sighting, which starts
    // the reaction pause, from one that merely goes on.
    const bool wasVisible = target_ && targetVisible;
    if (now >= nextSight_) {
        nextSight_ = now + sightInterval;
        look();
    } else if (target_ && targetVisible && !canSee(*target_, targetEyeHeight)) {
        // Between full looks round only the target in sight is followed, so that where it was last
        // seen is never a place it could not be seen at.
        targetVisible = false;
    }

    noteSighting(wasVisible);
    if (target_ && targetVisible) {
        lastVisiblePosition = target_->transform().position();
        lostFor_ = searched_ = 0;
        const float d = glm::distance(transform().position(), lastVisiblePosition);
        if (d <= attackRange) {
            mode = "attack";
            attack(dt);
        } else {
            mode = "chase";
            moveTo(lastVisiblePosition, chaseSpeed, false);
        }
        return;
    }
    if (target_) {
        // Out of sight: where it was last seen, then a look around there, then back to the route.
        mode = "search";
        lostFor_ += dt;
        Vec3 flat = lastVisiblePosition - transform().position();
        flat.y = 0;
        // The walk is given up after three times searchTime, in case the place cannot be reached.
        // With searchTime at 4, that is up to 12 s of walking and then 4 s of waiting.
        if (glm::length(flat) > waypointTolerance && lostFor_ < searchTime * 3) {
            moveTo(lastVisiblePosition, chaseSpeed, false);
        } else {
            halt();
            searched_ += dt;
            if (searched_ >= searchTime) forgetTarget();
        }
        return;
    }
    // huntFoe() declines while a fighter with a route is still in its quiet period, and the patrol
    // below then gets its turn.
    if (huntFoes && huntFoe(dt)) return;
    if (waypointGroup && waypointGroup->count() > 0) {
        patrol(dt);
        return;
    }
    // Heads for where the player really is, seen or not. A fighter refused by mayHunt() drops
    // through to idle, and idle fighters take up no place under the cap.
    if (GameObject* p = huntPlayer && !friendly && mayHunt() ? playerObject() : nullptr;
        p && !p->getComponent<FpsPlayer>()->dead) {
        mode = "hunt";
        moveTo(p->transform().position(), chaseSpeed, false);
        return;
    }
    mode = "idle";
    halt();
}

// Settings and live state are bound side by side; a value written to mode lasts only until a
// living fighter's next update().
void FpsEnemyAI::bind(Binder<FpsEnemyAI>& b) {
    using A = FpsEnemyAI;
    b.field("friendly", &A::friendly);
    b.field("eyeHeight", &A::eyeHeight);
    b.field("sightMask", &A::sightMask);
    b.field("sightRange", &A::sightRange);
    b.field("fieldOfView", &A::fieldOfView);
    b.field("hearingRange", &A::hearingRange);
    b.field("attackRange", &A::attackRange);
    b.field("attackInterval", &A::attackInterval);
    b.field("faceAngle", &A::faceAngle);
    b.field("turnSpeed", &A::turnSpeed);
    b.field("patrolSpeed", &A::patrolSpeed);
    b.field("chaseSpeed", &A::chaseSpeed);
    b.field("searchTime", &A::searchTime);
    b.field("sightInterval", &A::sightInterval);
    b.field("reactionTime", &A::reactionTime);
    b.field("repathInterval", &A::repathInterval);
    b.field("waypointTolerance", &A::waypointTolerance);
    b.field("waypointPause", &A::waypointPause);
    b.field("huntPlayer", &A::huntPlayer);
    b.field("huntFoes", &A::huntFoes);
    b.field("huntAfter", &A::huntAfter);
    b.field("stuckTime", &A::stuckTime);
    b.field("stuckDistance", &A::stuckDistance);
    b.field("replans", &A::replans);
    b.field("waypointGroup", &A::waypointGroup);
    b.field("mode", &A::mode);
    b.field("targetVisible", &A::targetVisible);
    b.field("lastVisiblePosition", &A::lastVisiblePosition);
    b.field("targetEyeHeight", &A::targetEyeHeight);
    b.field("attacks", &A::attacks);
    b.method("forgetTarget", &A::forgetTarget);
}

}  // namespace sf
