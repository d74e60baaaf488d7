#pragma once
// What the presentation effects ask of the tweening service: a scale tween of an object towards a
// scale, with a duration, an ease, a ping-pong loop and a completion call by method name on the
// component that started it. The app installs the service at start-up; with none installed a
// tween is not played and the object keeps its scale.
#include <string>

#include "engine/behaviour.h"

namespace game {

enum class TweenEase { Linear, OutQuad, OutBack, OutElastic };

struct ScaleTween {
    sf::Vec3 to{1};
    float duration = 0;  // seconds of game time for one way
    TweenEase ease = TweenEase::Linear;
    bool pingPong = false;   // back and forth for ever
    std::string onComplete;  // a registered method of the starting component; "" for none
};

class ScaleTweenService {
public:
    virtual ~ScaleTweenService() = default;
    // Starts a tween of `owner`'s object; it stops when that object is destroyed.
    virtual void scaleTo(sf::Behaviour& owner, const ScaleTween& tween) = 0;
};

// The installed service, or nullptr.
inline ScaleTweenService*& scaleTweenService() {
    static ScaleTweenService* service = nullptr;
    return service;
}

}  // namespace game
