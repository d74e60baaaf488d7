#pragma once
// Where the player wants each on-screen touch control: the movement stick and the round buttons,
// each with a position relative to the screen, a size and an opacity. Kept as one versioned JSON
// text; whatever is missing, corrupt or out of range in it gives that control its default.
// Placements are worked out per screen size and always lie fully on screen, at any aspect.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace sf {

// One control the player can place. The stick has Action::Count.
struct TouchControlKind {
    const char* name;  // the key in the saved text
    const char* label;
    Action action;
    // Default place: centre from the right (or, for the stick, the left) and from the bottom, and
    // the radius, all in screen heights so thumbs reach them the same on every screen.
    float fromSide, fromBottom, radius;
};

struct TouchControlSetting {
    bool placed = false;  // false: the default place
    Vec2 at{0};           // centre as a share of the screen's width and height (0..1)
    float scale = 1;
    float opacity = 0.5f;
    bool operator==(const TouchControlSetting&) const = default;
};

// A control laid out on a screen, in pixels.
struct TouchPlacement {
    Vec2 centre{0};
    float radius = 0;
};

class TouchLayout {
public:
    static constexpr int kVersion = 1;
    static constexpr float kMinScale = 0.5f, kMaxScale = 2.0f;
    // Never fully invisible: a control the player cannot see is one they cannot find to move back.
    static constexpr float kMinOpacity = 0.1f, kMaxOpacity = 1.0f, kDefaultOpacity = 0.5f;
    static constexpr size_t kStick = 0;

    // The stick first, then the buttons.
    static const std::vector<TouchControlKind>& kinds();
    // The index of the control with this name, or kinds().size().
    static size_t find(std::string_view name);

    TouchLayout();
    size_t size() const { return settings_.size(); }
    const TouchControlSetting& operator[](size_t i) const { return settings_[i]; }

    TouchPlacement place(size_t control, Vec2 screen) const;
    // Puts the control's centre at these pixels (kept on screen).
    void moveTo(size_t control, Vec2 pixels, Vec2 screen);
    void setScale(size_t control, float scale);
    void setOpacity(size_t control, float opacity);
    void reset();

    std::string toJson() const;
    // Reads a text that toJson wrote. Problems are described in `problems` (one line each, naming
    // the control and what was wrong); the layout is whole whatever the text held.
    static TouchLayout fromJson(std::string_view text, std::vector<std::string>* problems = nullptr);

    bool operator==(const TouchLayout&) const = default;

private:
    std::vector<TouchControlSetting> settings_;
};

}  // namespace sf
