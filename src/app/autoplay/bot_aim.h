#pragma once
// How the autoplay bot moves its view onto a target: no faster than its turn speed, easing in as a
// hand does, and aiming at first beside the point by an error that shrinks the longer it stays on
// the same target, with a tremor of the hand on top that changes a few times a second (a person
// corrects a steady miss, not an unsteady hand). Angles are (yaw, pitch) in degrees.
#include <cstdint>
#include <random>

#include "app/autoplay/bot_skill.h"
#include "engine/math.h"

namespace sf {

class AimModel {
public:
    AimModel(const BotSkill& skill, uint32_t seed);

    // A new target: a fresh error, drawn from the skill's spread.
    void newTarget();
    // Time spent on the current target.
    void advance(float dt);
    // The error left after the time on this target.
    Vec2 error() const;
    // The turn for this frame from the view `current` toward `wanted` (plus the error).
    Vec2 turn(Vec2 current, Vec2 wanted, float dt) const;
    // Degrees between the view and the point it means to aim at; under the skill's tolerance it fires.
    float offAim(Vec2 current, Vec2 wanted) const;
    bool readyToFire(Vec2 current, Vec2 wanted) const { return offAim(current, wanted) <= skill_.fireTolerance; }

private:
    Vec2 aimedAt(Vec2 wanted) const { return wanted + error(); }
    BotSkill skill_;
    std::mt19937 rng_;
    Vec2 firstError_{0};
    Vec2 tremor_{0};
    float onTarget_ = 0;
    float tremorAge_ = 0;
};

}  // namespace sf
