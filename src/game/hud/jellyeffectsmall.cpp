#include "game/hud/jellyeffectsmall.h"

namespace game {

void jellyeffectsmall::start() { tween(0.2f, 0.4f, "scaleeffect"); }

void jellyeffectsmall::scaleeffect() { tween(0.4f, 0.4f, ""); }

void jellyeffectsmall::tween(float x, float y, const char* onComplete) {
    ScaleTweenService* service = scaleTweenService();
    if (!service) return;
    const float z = transform().localScale().z;
    service->scaleTo(*this, {Vec3(x, y, z), kDuration, TweenEase::OutElastic, true, onComplete});
}

void jellyeffectsmall::bind(Binder<jellyeffectsmall>& b) { b.method("scaleeffect", &jellyeffectsmall::scaleeffect); }

}  // namespace game
