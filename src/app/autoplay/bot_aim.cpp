#include "app/autoplay/bot_aim.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/bot_view.h"

namespace sf {

namespace {
constexpr float kResidual = 0.15f;  // of the first error, what a steady hand keeps
constexpr float kEase = 10.0f;      // per second: how fast the last part of a turn closes
}  // namespace

AimModel::AimModel(const BotSkill& skill, uint32_t seed) : skill_(skill), rng_(seed) {}

void AimModel::newTarget() {
    std::normal_distribution<float> spread(0.0f, skill_.aimError);
    firstError_ = {spread(rng_), spread(rng_) * 0.6f};  // people miss sideways more than up and down
    onTarget_ = 0;
}

Vec2 AimModel::error() const {
    const float left = kResidual + (1 - kResidual) * std::pow(1.0f / 3.0f, onTarget_ / std::max(skill_.aimSettle, 1e-3f));
    return firstError_ * left;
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
