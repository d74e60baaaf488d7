/*
 * Starts one scale tween and chains a second to it by method name, both built by one helper.
 */
#include "game/hud/jellyeffectsmall.h"

namespace game {

void jellyeffectsmall::start() { tween(0.2f, 0.4f, "scaleeffect"); }

void jellyeffectsmall::scaleeffect() { tween(0.4f, 0.4f, ""); }

// `z` keeps its current scale. `onComplete` must not be null, as its first character is read to
// decide whether the tween gets a callback.
void jellyeffectsmall::tween(float x, float y, const char* onComplete) {
    ScaleTween t;
    t.to = Vec3(x, y, transform().localScale().z);
    t.duration = kDuration;
    t.curve = Ease::OutElastic;
    t.pingPong = true;
    if (*onComplete) {
        t.onComplete = this;
        t.onCompleteMethod = onComplete;
    }
    tweens().scale(gameObject(), t);
}

void jellyeffectsmall::bind(Binder<jellyeffectsmall>& b) { b.method("scaleeffect", &jellyeffectsmall::scaleeffect); }

}  // namespace game
