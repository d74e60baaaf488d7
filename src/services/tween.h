#pragma once
// Scale tweens: an object's local scale eased toward a target over a duration, once or back and
// forth for ever, with an optional completion call by method name through the registry. A tween
// lives no longer than its object; an object has at most one scale tween, a new one replaces it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace sf {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack, OutElastic };

// The curve at progress t in 0..1: 0 at t = 0 and 1 at t = 1 (the back and elastic curves overshoot).
float ease(Ease curve, float t);

struct ScaleTween {
    Vec3 to{1};
    float duration = 1;
    Ease curve = Ease::Linear;
    // Back and forth for ever: there over `duration`, back over `duration`, again.
    bool pingPong = false;
    // Runs on real time, so it also moves while game time is stopped (a dialog over a frozen level).
    bool realtime = false;
    // Called when the tween arrives (a ping-pong one: each time it is back where it started).
    Ref<Component> onComplete;
    std::string onCompleteMethod;
};

class Tweens {
public:
    using Id = std::uint64_t;

    // Starts easing `object`'s local scale from where it is now; replaces its running scale tween.
    // An unknown completion method is refused here, in the log, and the tween runs without it.
    Id scale(GameObject& object, ScaleTween tween);
    // Stops every tween of `object` where it is.
    void stop(GameObject& object);
    bool isTweening(const GameObject& object) const;
    size_t running() const { return tweens_.size(); }

    // Advances every tween by the frame's game and real time; drops those whose object is gone.
    void update(float gameDelta, float realDelta);
    void clear() { tweens_.clear(); }

private:
    struct Running {
        Id id = 0;
        Ref<GameObject> object;
        Vec3 from{1};
        ScaleTween tween;
        const MethodInfo* callback = nullptr;
        float elapsed = 0;
    };
    std::vector<Running> tweens_;
    Id nextId_ = 1;
};

// The process's tweens; the engine advances them at the start of every frame.
Tweens& tweens();

}  // namespace sf
