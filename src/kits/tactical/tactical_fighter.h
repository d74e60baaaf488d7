#pragma once
// The brain of a tactical fighter. It becomes aware of its target by seeing it for a moment (or at
// once when shot), closes in on the navigation mesh, fights from cover points near the target,
// sidesteps some hits, and at its death falls as a ragdoll (or plays its death pose) and is removed
// after `bodyRemovalTime`.
#include <string>

#include "engine/behaviour.h"

namespace sf {

class Animator;
class NavAgent;
class TacticalCover;
class TacticalGun;
struct TacticalHit;

class TacticalFighter : public Behaviour {
public:
    enum class State { Idle, Advance, TakeCover, Attack, Dodge, Dead };

    // Whom it fights; empty: the object tagged `targetTag`, looked up while it has none.
    Ref<GameObject> target;
    std::string targetTag = "Player";
    Ref<TacticalGun> gun;    // empty: the first gun below the fighter
    Ref<NavAgent> agent;     // empty: the agent on the fighter's object
    Ref<Animator> animator;  // optional: "Walk" and "Shoot" follow what it does, "Death" at the end

    float sightRange = 40;
    float fieldOfView = 150;      // degrees, centred on its facing; shots from anywhere alert it
    float eyeHeight = 1.6f;       // above its own position, where sight starts
    float targetHeight = 1.2f;    // above the target's position, where it looks and aims
    int sightMask = -1;           // layers that block sight (and the target's own layers)
    float awarenessRate = 2.5f;   // awareness gained per second of seeing the target; 1 is aware
    float attackRange = 28;       // fires only from this close
    float coverRadius = 14;       // cover points farther than this from it are not considered
    float coverHoldTime = 4;      // seconds of fighting from one place before it moves to cover
    float dodgeChance = 0.3f;     // of a hit that leaves it alive
    float dodgeCooldown = 2;
    float dodgeDistance = 2.5f;
    float bodyRemovalTime = 8;    // seconds from the death to the removal of the body
    float ragdollPush = 3;        // impulse along the fatal shot that tips the ragdoll over
    float repathInterval = 0.5f;  // seconds between two plans while advancing
    float sightInterval = 0.1f;   // seconds between two sight checks

    float awareness = 0;
    bool aware = false;
    Vec3 lastKnownPosition{0};
    std::string currentState = "Idle";  // the state's name, for scenarios and the console

    void start() override;
    void update() override;
    void onDisable() override;

    State state() const { return state_; }
    static const char* stateName(State s);
    // Whether it sees the target right now (range, field of view, nothing in between).
    bool seesTarget() const;
    // The point it aims at on its target.
    Vec3 aimPoint() const;
    Vec3 eyePosition() const;
    TacticalCover* cover() const { return cover_.get(); }

    // Called by its health: a hit makes it aware of the attacker at once.
    void noticeAttack(const TacticalHit& hit);
    // Called by its health after a hit it survived: maybe a sidestep across the line of fire.
    void considerDodge(const TacticalHit& hit);
    // The flinch of a hit that did not kill.
    void flinch();
    // Called by its health at the death: stop thinking, fall (pushed along the fatal shot),
    // schedule the removal.
    void die(const TacticalHit& fatal);
    // Whether the body is a ragdoll: bodies below it turned physical at the death.
    bool ragdolled() const { return ragdoll_; }

    static void bind(Binder<TacticalFighter>& b);

private:
    bool findTarget();
    void setState(State s);
    void moveTo(Vec3 point);
    void holdStill();
    void faceTarget(float dt);
    TacticalCover* pickCover() const;
    void releaseCover();

    State state_ = State::Idle;
    Ref<TacticalCover> cover_;
    double engagedSince_ = 0;
    double nextPlan_ = 0;
    double lastDodge_ = -1e9;
    double dodgeUntil_ = 0;
    double nextLookup_ = 0;
    double nextSight_ = 0;
    bool sawTarget_ = false;
    bool ragdoll_ = false;
};

}  // namespace sf
