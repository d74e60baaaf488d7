/*
 * Maps actions to names and back, and holds the one shared input state.
 */
#include "engine/input.h"

#include <string_view>

namespace sf {

namespace {
// Indexed by Action's value, so the order must match the enum: "jump" and Action::Jump are both 3.
constexpr const char* kNames[] = {"fire", "aim", "reload", "jump", "crouch", "sprint", "grenade", "medkit", "pause", "scoreboard"};
}

Action actionFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<Action>(i);
    return Action::Count;
}

const char* actionName(Action a) { return a < Action::Count ? kNames[static_cast<size_t>(a)] : "?"; }

InputState& input() {
    static InputState state;
    return state;
}

}  // namespace sf
