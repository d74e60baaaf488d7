#pragma once
// The daily-reward calendar: one claim a day, seven slots; it calls the game's coin grant.
#include "services/daily_reward.h"

namespace game {
using sf::DailyRewardCalendar;
}  // namespace game
