#pragma once
// The on-screen controls for touch screens during play: a movement stick that appears where a
// finger lands on the left, a look area on the right, and round buttons for the actions. Each
// finger keeps the role it got when it landed until it lifts (multi-touch: move, look and fire
// at once).
#include <cstdint>
#include <map>
#include <vector>

#include "engine/input.h"

namespace sf {

struct TouchButton {
    Action action;
    const char* label;
    Vec2 centre{0};  // pixels
    float radius = 0;
};

class TouchControls {
public:
    enum class Role { Stick, Look, Button };

    // Places the stick area and buttons for a screen of this size in pixels.
    void layout(Vec2 screen);
    const std::vector<TouchButton>& buttons() const { return buttons_; }
    float stickRadius() const { return stickRadius_; }

    // A finger lands: it becomes a button press, the stick or a look drag.
    Role fingerDown(int64_t finger, Vec2 pixels);
    void fingerMove(int64_t finger, Vec2 pixels);
    void fingerUp(int64_t finger);
    void clear();
    bool hasFinger(int64_t finger) const { return fingers_.count(finger) != 0; }

    // Stick deflection: x right, y forward, length at most 1.
    Vec2 stick() const;
    bool held(Action a) const;
    // Look drags since the last call, pixels (x right, y down).
    Vec2 takeLookPixels();
    // For drawing the stick: where it was touched and where the finger is (false when not held).
    bool stickAt(Vec2& origin, Vec2& knob) const;

private:
    struct Finger {
        Role role;
        Vec2 origin, at;
        Action action = Action::Count;
    };
    std::map<int64_t, Finger> fingers_;
    std::vector<TouchButton> buttons_;
    Vec2 screen_{1920, 1080};
    float stickRadius_ = 120;
    Vec2 look_{0};
};

}  // namespace sf
