#include "app/autoplay/trigger_discipline.h"

#include <algorithm>
#include <cmath>

namespace sf {

namespace {
// Of the cone's half-angle, how much of it a fighter's body must fill for a shot to be worth it.
constexpr float kConeShare = 0.4f;
constexpr float kRadians = 0.0174532925f;
}  // namespace

TriggerDiscipline::TriggerDiscipline(const BotSkill& skill) : skill_(skill) {}

float TriggerDiscipline::reach(const GunFeel& gun, float halfWidth) {
    const float angle = gun.spread * kConeShare * kRadians;
    if (angle <= 0) return gun.range;
    return std::min(gun.range, halfWidth / std::tan(angle));
}

bool TriggerDiscipline::fillsCone(const GunFeel& gun, float halfWidth, float distance) {
    return distance <= 0 || std::atan(halfWidth / distance) >= gun.spread * kRadians;
}

bool TriggerDiscipline::trigger(const GunFeel& gun, bool onAim, bool close, bool gunReady, int shotsFired, float dt) {
    if (!gun.automatic) {
        // One press a shot: down on the frame the gun can fire, up on the next.
        down_ = !down_ && onAim && gunReady;
        pauseLeft_ = 0;
        return down_;
    }
    if (pauseLeft_ > 0) {
        pauseLeft_ -= dt;
        down_ = false;
        return false;
    }
    if (!onAim) {
        down_ = false;
        return false;
    }
    if (!down_) {
        if (!gunReady) return false;
        down_ = true;
        burstFrom_ = shotsFired;
        return true;
    }
    if (close) {
        burstFrom_ = shotsFired;  // point blank: the trigger stays down
        return true;
    }
    if (shotsFired - burstFrom_ >= skill_.burstRounds) {
        down_ = false;
        pauseLeft_ = skill_.burstPause;
        return false;
    }
    return true;
}

}  // namespace sf
