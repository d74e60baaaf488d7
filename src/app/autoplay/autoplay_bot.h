#pragma once
// The autoplay bot: plays the running level as a person at the controls would. It knows only what
// the camera shows (view cone and line of sight) and where a hit came from (the damage marks), turns
// its view with its skill's speed, reaction and aim error, walks the level looking for fighters,
// shoots, reloads, runs for cover and uses medkits, and acts only through the player's controls.
#include <random>

#include "app/autoplay/bot_aim.h"
#include "app/autoplay/bot_skill.h"
#include "app/autoplay/bot_view.h"
#include "app/autoplay/trigger_discipline.h"
#include "engine/ref.h"

namespace sf {

class FpsPlayer;

class AutoplayBot {
public:
    AutoplayBot(const BotSkill& skill, uint32_t seed);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Reads what the player sees and sets the controls for the next frame of `dt` seconds.
    void think(float dt);

private:
    struct Memory {
        Vec3 position{0};
        double at = -1e9;
    };
    void perceive(FpsPlayer& player);
    void chooseTarget(FpsPlayer& player);
    // Close enough to be worth a shot with the gun in hand.
    bool withinReach(FpsPlayer& player, const FighterSighting& s) const;
    void steerView(FpsPlayer& player, float dt);
    void steerFeet(FpsPlayer& player, float dt);
    void useSupplies(FpsPlayer& player);
    bool seekCover(FpsPlayer& player);
    void walkToward(FpsPlayer& player, Vec3 goal);
    Vec3 nextExploreGoal(Vec3 from);
    void turnView(FpsPlayer& player, Vec2 turn);
    Vec2 viewAngles(FpsPlayer& player) const;
    Vec3 eye(FpsPlayer& player) const;
    double now() const;

    BotSkill skill_;
    AimModel aim_;
    TriggerDiscipline trigger_;
    std::mt19937 rng_;
    int damagedListener_ = 0;
    std::vector<FighterSighting> seen_;
    FighterSighting target_;
    bool hasTarget_ = false;
    bool goForHead_ = false;
    double outOfReachSince_ = 0;  // since when the target has stood too far for the gun in hand
    float reactionLeft_ = 0;
    double nextLook_ = 0;
    Memory lastHit_;        // where the last shot at the player came from
    Memory lastSighting_;   // where a fighter was last seen
    Vec3 lastDamagePos_{0};
    bool inCover_ = false;
    Vec3 coverPoint_{0};
    double coverUntil_ = 0;
    double nextMedkit_ = 0;
    float strafe_ = 0;
    double nextStrafe_ = 0;
    Vec3 exploreGoal_{0};
    bool hasExploreGoal_ = false;
    int exploreIndex_ = 0;
    bool started_ = false;
    double calmSince_ = 0;  // since when nothing was in sight and nothing hit it
    float scanYaw_ = 0;     // the way it faced when it began to look round
    Vec3 stuckFrom_{0};
    double stuckCheck_ = 0;
    float walkYaw_ = 0;
};

}  // namespace sf
