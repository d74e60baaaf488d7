#pragma once
// The on-screen controls for touch screens during play: a movement stick that appears where a
// finger lands on the stick's side of the screen (its home shown where the layout puts it), a look
// area on the other side, and round buttons for the actions. Each
// finger keeps the role it got when it landed until it lifts (multi-touch: move, look and fire
// at once).
#include <cstdint>
#include <map>
#include <vector>

#include "engine/input.h"
#include "render/touch_layout.h"

namespace sf {

struct TouchButton {
    Action action;
    const char* label;
    Vec2 centre{0};  // pixels
    float radius = 0;
    float opacity = TouchLayout::kDefaultOpacity;
};

class TouchControls {
public:
    enum class Role { Stick, Look, Button };

    // Places the stick and buttons for a screen of this size in pixels, where the player put them.
    void layout(Vec2 screen, const TouchLayout& placed = TouchLayout{});
    const std::vector<TouchButton>& buttons() const { return buttons_; }
    float stickRadius() const { return stickRadius_; }
    // Where the stick rests while no finger holds it.
    Vec2 stickHome() const { return stickHome_; }
    float stickOpacity() const { return stickOpacity_; }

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
    bool inStickArea(Vec2 pixels) const;
    std::map<int64_t, Finger> fingers_;
    std::vector<TouchButton> buttons_;
    Vec2 screen_{1920, 1080};
    float stickRadius_ = 120;
    Vec2 stickHome_{270, 790};
    float stickOpacity_ = TouchLayout::kDefaultOpacity;
    Vec2 look_{0};
};

}  // namespace sf
