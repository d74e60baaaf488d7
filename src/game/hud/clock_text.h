#pragma once
// The "MM : SS" text of the play screen's clocks.
#include <string>

namespace game {

// Whole seconds of `seconds` (truncated towards zero) as minutes and seconds, e.g. 150 -> "02 : 30".
// Minutes are not wrapped into hours: 3600 s reads "60 : 00".
std::string clockText(float seconds);
// The same text from minutes and seconds already taken apart.
std::string clockText(int minutes, int seconds);

// Minutes and seconds of a clock value, as the clocks take them before each step.
struct ClockParts {
    int minutes = 0;
    int seconds = 0;
};
ClockParts clockParts(float seconds);

}  // namespace game
