#pragma once
// The enemy AI of a fighter driven by the kit. It patrols its waypoint group (or, with none, heads
// for the player), looks for targets with sight checks from its eyes to theirs through its sight
// mask, chases what it saw on the navigation mesh, goes to where it last saw a target that slipped
// out of sight, and attacks through its weapon (FighterWeapon, or a component with an operation
// "Fire") whenever a target is in sight, in range and in front of it. Targets are the player, the
// player's lean object, and fighters of the other side.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "kits/fps/shot.h"

namespace sf {

class CharacterDamageReceiver;
class FighterWeapon;
class FpsMovement;
class FpsPlayer;
class NavAgent;
class Animator;
class WaypointGroup;
struct MethodInfo;

class FpsEnemyAI : public Behaviour {
public:
    // On the player's side: it fights the other fighters and leaves the player alone.
    bool friendly = false;
    float eyeHeight = 1.6f;
    // What sight checks (and the fighter's shots) see: props and walls, the player, fighters.
    int sightMask = static_cast<int>(layers::bit(layers::kProps) | layers::bit(layers::kPlayer) |
                                     layers::bit(layers::kFighters) | layers::bit(layers::kPlayerSecond) |
                                     layers::bit(layers::kFighterParts));
    float sightRange = 45;
    float fieldOfView = 150;  // degrees, the whole cone in front of it
    float hearingRange = 6;   // nearer than this a target is noticed whatever way it faces
    float attackRange = 22;
    float attackInterval = 1.0f;  // seconds between two decisions to shoot
    float faceAngle = 25;         // shoots only when turned this near toward the target
    float turnSpeed = 360;        // degrees per second while attacking
    float patrolSpeed = 2.0f;
    float chaseSpeed = 4.2f;
    float searchTime = 4;         // seconds spent where a target was last seen before giving up
    float sightInterval = 0.2f;   // seconds between two sight checks
    // Seconds from the moment a target comes into sight to the first shot at it: the time a
    // person gets to react to a fighter that appears.
    float reactionTime = 0;
    float repathInterval = 0.35f;
    float waypointTolerance = 1.0f;
    float waypointPause = 1.0f;
    // With no patrol route, walk toward the player (who is always known) until something is seen.
    bool huntPlayer = true;
    Ref<WaypointGroup> waypointGroup;
    // A team match: with nothing in sight, it patrols for `huntAfter` seconds, then goes for the
    // nearest live foe wherever it is (fps_enemy_ai_team.cpp).
    bool huntFoes = false;
    float huntAfter = 6;
    // Moving but no farther than `stuckDistance` in `stuckTime` seconds: it plans a new way.
    float stuckTime = 2.0f;
    float stuckDistance = 0.5f;
    int replans = 0;  // new plans after getting stuck, so far

    // What it is doing: "idle", "patrol", "hunt", "chase", "attack" or "search".
    std::string mode = "idle";
    bool targetVisible = false;
    Vec3 lastVisiblePosition{0};
    float targetEyeHeight = 0;
    int attacks = 0;  // decisions to shoot so far

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    // The node it is fighting: the player's, the player's lean object or a fighter's; nullptr for none.
    GameObject* target() const { return target_.get(); }
    // The AI of the fighter it is fighting; nullptr when the target is the player or its lean object.
    FpsEnemyAI* targetFighter() const { return targetAI_.get(); }
    GameObject* playerObject() const;
    GameObject* playerNode() const { return playerObject(); }
    FpsMovement* playerMovement() const;
    uint32_t sightMaskBits() const { return static_cast<uint32_t>(sightMask); }

    // Shot at by `attacker`: fights back if it is someone it fights.
    void alertTo(GameObject& attacker);
    void forgetTarget();
    void setWaypointGroup(WaypointGroup* group);
    // Goes for the nearest foe from now on (after a respawn: nobody waits at their own spawn).
    void huntNow() { quietFor_ = huntAfter; }
    // Can it see `node` (eyes at `nodeEyeHeight` above it) from its own eyes? Sight range and
    // field of view are not considered.
    bool canSee(GameObject& node, float nodeEyeHeight) const;
    bool alive() const;

    // Every AI that is active, in activation order.
    static const std::vector<FpsEnemyAI*>& all() { return live_; }

    static void bind(Binder<FpsEnemyAI>& b);

private:
    struct Candidate {
        GameObject* node;
        FpsEnemyAI* ai;
        float eye;
    };
    void look();
    void gatherCandidates(std::vector<Candidate>& out) const;
    void moveTo(Vec3 where, float speed, bool force);
    void halt();
    void faceToward(Vec3 where, float dt);
    void attack(float dt);
    void fireWeapon();
    void patrol(float dt);
    float random01();
    // fps_enemy_ai_team.cpp: every frame, the time since the last fight and the stuck check.
    void trackMovement(float dt);
    bool huntFoe(float dt);
    GameObject* nearestFoe() const;
    void watchForStuck(float dt);
    // fps_enemy_ai_difficulty.cpp: the level's tuning at the start, the reaction pause, the cap on hunters.
    void takeLevelTuning();
    void noteSighting(bool wasVisible);
    bool reactionOver(double now) const;
    bool mayHunt() const;

    Ref<GameObject> target_;
    Ref<FpsEnemyAI> targetAI_;
    Ref<NavAgent> agent_;
    Ref<Animator> animator_;
    Ref<CharacterDamageReceiver> receiver_;
    Ref<Component> weaponComponent_;
    FighterWeapon* weapon_ = nullptr;
    const MethodInfo* fireMethod_ = nullptr;
    double nextSight_ = 0, nextPath_ = 0, nextAttack_ = 0;
    double sightedAt_ = 0;  // when the target last came into sight
    Vec3 pathGoal_{1e9f};
    float lostFor_ = 0, searched_ = 0, pausedFor_ = 0;
    bool aware_ = false;  // alerted: the next sight check ignores the field of view
    int waypoint_ = 0;
    bool routeForward_ = true;
    uint32_t rng_ = 0;
    float quietFor_ = 0, stuckFor_ = 0;
    Vec3 stuckFrom_{0};
    static inline std::vector<FpsEnemyAI*> live_;
};

}  // namespace sf
