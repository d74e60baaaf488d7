#pragma once
// The tweening service: eased scale tweens, ping-pong loops, completion calls by method name.
#include "services/tween.h"

namespace game {
using sf::Ease;
using sf::ScaleTween;
using sf::ease;
inline sf::Tweens& tweens() { return sf::tweens(); }
}  // namespace game
