#pragma once
// The analytics service: progression events with a status and a name.
#include "services/analytics.h"
#include "services/url_opener.h"

namespace game {
// Sends a progression event with the status "start", the only kind the game sends.
inline void progressionStart(std::string_view name) { sf::analytics().progression("start", name); }
// The player's consent to keep the statistics in the analytics file (always kept in memory).
inline void keepAnalyticsOnDisk(bool on) { sf::analytics().keepOnDisk(on); }
inline bool openUrl(std::string_view url) { return sf::urlOpener().open(url); }
// The rule openUrl applies: plain http:// or https:// with a host, no blanks or control characters.
inline bool isAcceptableUrl(std::string_view url) { return sf::UrlOpener::isAcceptable(url); }
}  // namespace game
