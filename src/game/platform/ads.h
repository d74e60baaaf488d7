#pragma once
// The ad service: the banner by placement index and the rewarded-video events.
#include "services/ads.h"

namespace game {
using sf::RewardedVideoEvent;
inline sf::AdService& ads() { return sf::ads(); }
}  // namespace game
