#include "app/autoplay/bot_aim.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/bot_view.h"

namespace sf {

namespace {
constexpr float kTremor = 0.12f;      // of the skill's spread: the hand's unsteadiness
constexpr float kTremorTime = 0.25f;  // seconds one tremor lasts
constexpr float kEase = 10.0f;      // per second: how fast the last part of a turn closes
}  // namespace

AimModel::AimModel(const BotSkill& skill, uint32_t seed) : skill_(skill), rng_(seed) {}

void AimModel::newTarget() {
    std::normal_distribution<float> spread(0.0f, skill_.aimError);
    firstError_ = {spread(rng_), spread(rng_) * 0.6f};  // people miss sideways more than up and down
    onTarget_ = 0;
    tremorAge_ = kTremorTime;
}

void AimModel::advance(float dt) {
    onTarget_ += dt;
    tremorAge_ += dt;
    if (tremorAge_ >= kTremorTime) {
        tremorAge_ = 0;
        std::normal_distribution<float> hand(0.0f, skill_.aimError * kTremor);
        tremor_ = {hand(rng_), hand(rng_)};
    }
}

Vec2 AimModel::error() const {
    return firstError_ * std::pow(1.0f / 3.0f, onTarget_ / std::max(skill_.aimSettle, 1e-3f)) + tremor_;
}

Vec2 AimModel::turn(Vec2 current, Vec2 wanted, float dt) const {
    const Vec2 goal = aimedAt(wanted);
    const Vec2 gap{angleBetweenYaws(current.x, goal.x), goal.y - current.y};
    const float distance = glm::length(gap);
    if (distance < 1e-4f) return {0, 0};
    const float step = std::min({skill_.turnSpeed * dt, distance, distance * std::min(1.0f, kEase * dt) + 0.3f});
    return gap * (step / distance);
}

float AimModel::offAim(Vec2 current, Vec2 wanted) const {
    const Vec2 goal = aimedAt(wanted);
    return glm::length(Vec2{angleBetweenYaws(current.x, goal.x), goal.y - current.y});
}

}  // namespace sf
