/*
 * Runs scale animations on scene objects, at most one per object. scale records the starting size
 * and looks up the completion method, update moves the running tweens on by the frame's time and
 * writes the new scale, and ease shapes the progress between the two ends. Completion calls are
 * gathered during the walk and made last, when finished tweens are already gone.
 */
#include "services/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"

namespace sf {

float ease(Ease curve, float t) {
    // Only the input is limited: the back and elastic curves return values outside 0 to 1, so a
    // scale may pass its target for a moment.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kBack = 1.70158f;  // the usual overshoot of the back curves, about 10 %
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::OutElastic: {
            // At t = 1 the formula below gives about 1.0005, so the ends are returned exactly.
            if (t <= 0 || t >= 1) return t;
            constexpr float kPeriod = 2 * std::numbers::pi_v<float> / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kPeriod) + 1;
        }
    }
    return t;
}

Tweens::Id Tweens::scale(GameObject& object, ScaleTween tween) {
    // A tween already running on the object ends where it is, without its completion call, and the
    // new one starts from the scale reached.
    stop(object);
    Running r;
    r.id = nextId_++;
    r.object = &object;
    r.from = object.transform().localScale();
    // update divides by the duration, so zero must not get through.
    tween.duration = std::max(tween.duration, 1e-4f);
    if (tween.onComplete && !tween.onCompleteMethod.empty()) {
        r.callback = tween.onComplete->type().method(tween.onCompleteMethod);
        if (!r.callback || r.callback->arg != ValueKind::None)
            log().write("Tween on " + object.name() + ": " + tween.onComplete->type().name + " has no operation " +
                        tween.onCompleteMethod + " without an argument; the tween runs without its completion call");
        if (r.callback && r.callback->arg != ValueKind::None) r.callback = nullptr;
    }
    r.tween = std::move(tween);
    tweens_.push_back(std::move(r));
    return tweens_.back().id;
}

void Tweens::stop(GameObject& object) {
    std::erase_if(tweens_, [&](const Running& r) { return r.object.get() == &object; });
}

bool Tweens::isTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Running& r) { return r.object.get() == &object; });
}

void Tweens::update(float gameDelta, float realDelta) {
    std::erase_if(tweens_, [](const Running& r) { return !r.object; });
    // Completion calls run after the walk: they may start or stop tweens.
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> due;
    std::vector<Id> finished;
    for (Running& r : tweens_) {
        const ScaleTween& s = r.tween;
        const float before = r.elapsed;
        r.elapsed += s.realtime ? realDelta : gameDelta;
        float progress;
        if (s.pingPong) {
            const float cycle = 2 * s.duration;
            // With a duration of 1 and 2.5 seconds gone, phase is 0.5 on the way there; at 3.5 it
            // is 1.5, and the way back eases 1 - 0.5 = 0.5.
            const float phase = std::fmod(r.elapsed, cycle);
            // The way back plays the curve in reverse, so the path mirrors the way there.
            progress = phase < s.duration ? ease(s.curve, phase / s.duration)
                                          : ease(s.curve, 1 - (phase - s.duration) / s.duration);
            // A ping-pong tween does not finish by itself. Its call is made when a full cycle has
            // passed, once per update even if several cycles went by.
            if (std::floor(r.elapsed / cycle) > std::floor(before / cycle) && r.callback)
                due.emplace_back(s.onComplete, r.callback);
        } else {
            progress = ease(s.curve, r.elapsed / s.duration);
            if (r.elapsed >= s.duration) {
                progress = 1;
                finished.push_back(r.id);
                if (r.callback) due.emplace_back(s.onComplete, r.callback);
            }
        }
        r.object->transform().setLocalScale(r.from + (s.to - r.from) * progress);
    }
    std::erase_if(tweens_, [&](const Running& r) {
        return std::find(finished.begin(), finished.end(), r.id) != finished.end();
    });
    // The target is tested at the moment of its call, because an earlier call may have removed it.
    for (auto& [target, method] : due)
        if (target) method->call(*target.get(), Value{});
}

Tweens& tweens() {
    static Tweens t;
    return t;
}

}  // namespace sf
