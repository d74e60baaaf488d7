/*
 * Keeps where each touch control sits, how big it is and how opaque, and saves this as JSON. The
 * table in kinds() gives the defaults, and settings_ holds the player's changes under the same
 * indices, so the two must stay the same length and order. place() combines both into pixels for a
 * given screen. Values are limited on the way in, by the setters and again when JSON is read.
 */
#include "render/touch_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

namespace sf {

namespace {

using nlohmann::json;

// Both bounds are inclusive, and `out` is left untouched on failure.
bool number(const json& j, const char* key, float low, float high, float& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < low || v > high) return false;
    out = static_cast<float>(v);
    return true;
}

// One control's entry, or nullopt when anything in it is wrong (the control then keeps its default).
std::optional<TouchControlSetting> readControl(const json& j) {
    if (!j.is_object()) return std::nullopt;
    TouchControlSetting s;
    // Scale and opacity must both be present; a missing one rejects the entry just as a wrong one
    // does.
    if (!number(j, "scale", TouchLayout::kMinScale, TouchLayout::kMaxScale, s.scale)) return std::nullopt;
    if (!number(j, "opacity", TouchLayout::kMinOpacity, TouchLayout::kMaxOpacity, s.opacity)) return std::nullopt;
    const bool hasX = j.contains("x"), hasY = j.contains("y");
    // A position needs both coordinates or neither; with neither, the control stays unplaced and
    // follows its default spot.
    if (hasX != hasY) return std::nullopt;
    if (hasX) {
        if (!number(j, "x", 0, 1, s.at.x) || !number(j, "y", 0, 1, s.at.y)) return std::nullopt;
        s.placed = true;
    }
    return s;
}

// A circle's centre moved so the whole circle is on screen; one too big for a side sits in its middle.
Vec2 onScreen(Vec2 centre, float radius, Vec2 screen) {
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = radius, hi = screen[axis] - radius;
        // A radius of 60 on a side of 100 gives lo = 60 and hi = 40, a range std::clamp must not
        // be given, so the centre becomes 50.
        centre[axis] = lo <= hi ? std::clamp(centre[axis], lo, hi) : screen[axis] * 0.5f;
    }
    return centre;
}

}  // namespace

// The three numbers are the distance from the side, the distance from the bottom and the radius,
// as fractions of the screen height. The stick measures from the left edge, the others from the
// right.
const std::vector<TouchControlKind>& TouchLayout::kinds() {
    // Fire under the right thumb, the rest around it; pause at the top right corner, the
    // scoreboard (held open) beside it; the stick under the left thumb.
    static const std::vector<TouchControlKind> k = {
        {"stick", "", Action::Count, 0.25f, 0.27f, 0.12f},
        {"fire", "FIRE", Action::Fire, 0.20f, 0.30f, 0.10f},
        {"jump", "JUMP", Action::Jump, 0.08f, 0.11f, 0.06f},
        {"crouch", "CROUCH", Action::Crouch, 0.23f, 0.09f, 0.055f},
        {"aim", "AIM", Action::Aim, 0.40f, 0.20f, 0.06f},
        {"reload", "R", Action::Reload, 0.40f, 0.40f, 0.05f},
        {"grenade", "G", Action::Grenade, 0.08f, 0.48f, 0.05f},
        {"medkit", "+", Action::Medkit, 0.23f, 0.53f, 0.05f},
        {"pause", "II", Action::Pause, 0.06f, 0.92f, 0.045f},
        {"scoreboard", "TAB", Action::Scoreboard, 0.18f, 0.92f, 0.045f},
    };
    return k;
}

// Returns kinds().size() when no control has the name, so check the result before using it as an
// index.
size_t TouchLayout::find(std::string_view name) {
    const auto& k = kinds();
    return static_cast<size_t>(
        std::find_if(k.begin(), k.end(), [&](const TouchControlKind& c) { return name == c.name; }) - k.begin());
}

TouchLayout::TouchLayout() : settings_(kinds().size()) {}

// Default positions use the height for both axes, which keeps the spacing between controls the
// same on wider screens. On 1920 x 1080, fire has its centre at (1704, 756) and radius 108. A
// placed control is stored as a fraction of each side instead. Both are then pulled on screen,
// since a larger scale or another screen shape can push them over the edge.
TouchPlacement TouchLayout::place(size_t control, Vec2 screen) const {
    const TouchControlKind& k = kinds()[control];
    const TouchControlSetting& s = settings_[control];
    const float h = screen.y;
    TouchPlacement p;
    p.radius = k.radius * h * s.scale;
    if (s.placed) p.centre = s.at * screen;
    else if (control == kStick) p.centre = {k.fromSide * h, h - k.fromBottom * h};
    else p.centre = {screen.x - k.fromSide * h, h - k.fromBottom * h};
    p.centre = onScreen(p.centre, p.radius, screen);
    return p;
}

void TouchLayout::moveTo(size_t control, Vec2 pixels, Vec2 screen) {
    TouchControlSetting& s = settings_[control];
    // Pulled on screen before it is stored, so the saved spot is the one shown. Fire at scale 1
    // dragged to (1900, 1000) on 1920 x 1080 is kept at (1812, 972) and stored as (0.94375, 0.9).
    const Vec2 kept = onScreen(pixels, kinds()[control].radius * screen.y * s.scale, screen);
    s.placed = true;
    // The divisor is at least 1 against an empty screen, and the result stays within the 0 to 1
    // that readControl() accepts.
    s.at = glm::clamp(kept / glm::max(screen, Vec2(1)), Vec2(0), Vec2(1));
}

void TouchLayout::setScale(size_t control, float scale) {
    // std::clamp would let NaN through, so a non-finite scale becomes 1 first.
    settings_[control].scale = std::clamp(std::isfinite(scale) ? scale : 1.0f, kMinScale, kMaxScale);
}

void TouchLayout::setOpacity(size_t control, float opacity) {
    settings_[control].opacity =
        std::clamp(std::isfinite(opacity) ? opacity : kDefaultOpacity, kMinOpacity, kMaxOpacity);
}

void TouchLayout::reset() { settings_.assign(kinds().size(), TouchControlSetting{}); }

std::string TouchLayout::toJson() const {
    json controls = json::object();
    for (size_t i = 0; i < settings_.size(); ++i) {
        const TouchControlSetting& s = settings_[i];
        json c = {{"scale", s.scale}, {"opacity", s.opacity}};
        // Written only for a control the player moved; the others keep following the default table
        // on any screen.
        if (s.placed) c["x"] = s.at.x, c["y"] = s.at.y;
        // The name is the key fromJson() looks up, so renaming a control in kinds() loses its
        // saved settings.
        controls[kinds()[i].name] = c;
    }
    return json{{"version", kVersion}, {"controls", controls}}.dump();
}

TouchLayout TouchLayout::fromJson(std::string_view text, std::vector<std::string>* problems) {
    TouchLayout layout;
    const auto problem = [&](const std::string& what) {
        if (problems) problems->push_back(what);
    };
    if (text.empty()) return layout;  // never changed: every control where it starts
    // With exceptions turned off, bad text comes back as a discarded value, tested next.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problem("the touch layout is not readable JSON; every control is at its default");
        return layout;
    }
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || version->get<int>() < 1 ||
        version->get<int>() > kVersion) {
        problem("the touch layout has an unknown version; every control is at its default");
        return layout;
    }
    const auto controls = j.find("controls");
    if (controls == j.end() || !controls->is_object()) {
        problem("the touch layout has no controls; every control is at its default");
        return layout;
    }
    // From here faults are handled per control: a bad entry costs only that control its settings.
    // A control without an entry keeps its default with no problem reported, and unknown names in
    // the JSON are ignored.
    for (size_t i = 0; i < layout.size(); ++i) {
        const auto entry = controls->find(kinds()[i].name);
        if (entry == controls->end()) continue;
        if (const auto s = readControl(*entry)) layout.settings_[i] = *s;
        else problem(std::string("touch control \"") + kinds()[i].name + "\" is corrupt or out of range; it is at its default");
    }
    return layout;
}

}  // namespace sf
