/*
 * Splits a clock value into whole minutes and seconds and joins them as text, padding each part
 * below 10 with a zero.
 */
#include "game/hud/clock_text.h"

namespace game {

ClockParts clockParts(float seconds) {
    const int whole = static_cast<int>(seconds);  // towards zero
    return {whole / 60, whole % 60};
}

// 9 and 5 give "09 : 05"; minutes of 100 or more simply take a third digit.
std::string clockText(int minutes, int seconds) {
    std::string out = minutes < 10 ? "0" : "";
    out += std::to_string(minutes);
    out += seconds < 10 ? " : 0" : " : ";
    out += std::to_string(seconds);
    return out;
}

std::string clockText(float seconds) {
    const ClockParts p = clockParts(seconds);
    return clockText(p.minutes, p.seconds);
}

}  // namespace game
