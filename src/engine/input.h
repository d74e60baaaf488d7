#pragma once
// The player's controls for this frame, written by the window's devices or by a scenario and read
// by the player's kit components. Look deltas are in degrees and are consumed by the reader.
#include <array>
#include <string_view>

#include "engine/math.h"

namespace sf {

enum class Action { Fire, Aim, Reload, Jump, Crouch, Sprint, Grenade, Medkit, Pause, Scoreboard, Count };

// "fire", "aim", ...; Action::Count for an unknown name.
Action actionFromName(std::string_view name);
const char* actionName(Action a);

struct InputState {
    std::array<bool, static_cast<size_t>(Action::Count)> held{};
    std::array<bool, static_cast<size_t>(Action::Count)> pressed{};  // went down this frame
    Vec2 move{0, 0};       // movement stick: x right, y forward, each -1..1
    Vec2 lookDelta{0, 0};  // yaw, pitch in degrees since the last read
    // Yaw, pitch in degrees to turn as they are: the device itself turned (gyro aim), so neither
    // the look's sensitivity nor its inversion applies.
    Vec2 steadyLook{0, 0};

    bool isHeld(Action a) const { return held[static_cast<size_t>(a)]; }
    bool wasPressed(Action a) const { return pressed[static_cast<size_t>(a)]; }
    // Sets the held state; a change to held marks the action as pressed this frame.
    void setHeld(Action a, bool on) {
        const size_t i = static_cast<size_t>(a);
        if (on && !held[i]) pressed[i] = true;
        held[i] = on;
    }
    Vec2 takeLook() {
        const Vec2 d = lookDelta;
        lookDelta = {0, 0};
        return d;
    }
    Vec2 takeSteadyLook() {
        const Vec2 d = steadyLook;
        steadyLook = {0, 0};
        return d;
    }
    // Called after each frame: "pressed" lasts one frame.
    void endFrame() { pressed.fill(false); }
};

InputState& input();

}  // namespace sf
