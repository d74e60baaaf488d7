/*
 * Turns raw finger events into stick deflection, held actions and look movement. fingerDown()
 * gives each finger a role and stores it in a map by id; later moves update only its position, and
 * stick() and held() are worked out from that map when asked. Look movement is instead summed as
 * it arrives and stays until takeLookPixels() collects it. layout() has to run before the buttons
 * exist.
 */
#include "render/touch_controls.h"

#include <algorithm>
#include <utility>

namespace sf {

void TouchControls::layout(Vec2 screen, const TouchLayout& placed) {
    screen_ = screen;
    const auto& kinds = TouchLayout::kinds();
    const TouchPlacement stick = placed.place(TouchLayout::kStick, screen);
    stickHome_ = stick.centre;
    stickRadius_ = stick.radius;
    stickOpacity_ = placed[TouchLayout::kStick].opacity;
    // Only the buttons are rebuilt; fingers already down keep their role and action through a new
    // layout.
    buttons_.clear();
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i == TouchLayout::kStick) continue;
        const TouchPlacement p = placed.place(i, screen);
        buttons_.push_back({kinds[i].action, kinds[i].label, p.centre, p.radius, placed[i].opacity});
    }
}

bool TouchControls::inStickArea(Vec2 p) const {
    // The side of the screen the stick is on, at least as far in as the stick's own reach.
    const float reach = stickRadius_ * 2;
    // With the home at x = 270 and radius 120 on a 1920 wide screen, the area ends at the larger
    // of 768 and 510, so 768. The other branch mirrors this for a stick moved to the right half.
    if (stickHome_.x <= screen_.x * 0.5f) return p.x < std::max(screen_.x * 0.4f, stickHome_.x + reach);
    return p.x > std::min(screen_.x * 0.6f, stickHome_.x - reach);
}

TouchControls::Role TouchControls::fingerDown(int64_t id, Vec2 p) {
    Finger f{Role::Look, p, p};
    // Buttons are tested before the stick area, so one lying inside that area still works. The
    // touch circle is 15% larger than the drawn one, and where two overlap the earlier button
    // wins.
    for (const TouchButton& b : buttons_)
        if (glm::length(p - b.centre) <= b.radius * 1.15f) {
            f.role = Role::Button;
            f.action = b.action;
            break;
        }
    if (f.role != Role::Button && inStickArea(p)) {
        // One stick at a time: a second finger on the left looks instead.
        const bool stickTaken = std::any_of(fingers_.begin(), fingers_.end(),
                                            [](const auto& kv) { return kv.second.role == Role::Stick; });
        if (!stickTaken) f.role = Role::Stick;
    }
    fingers_[id] = f;
    return f.role;
}

void TouchControls::fingerMove(int64_t id, Vec2 p) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    // Adds the step since the last event, not the distance from the origin, so drags from several
    // look fingers sum up.
    if (it->second.role == Role::Look) look_ += p - it->second.at;
    it->second.at = p;
}

void TouchControls::fingerUp(int64_t id) { fingers_.erase(id); }

void TouchControls::clear() {
    fingers_.clear();
    look_ = {0, 0};
}

Vec2 TouchControls::stick() const {
    for (auto& [_, f] : fingers_)
        if (f.role == Role::Stick) {
            // The divisor is at least 1, so a zero radius cannot divide by zero.
            Vec2 d = (f.at - f.origin) / std::max(stickRadius_, 1.0f);
            d.y = -d.y;  // up the screen is forward
            const float len = glm::length(d);
            // With radius 100, a finger 100 right and 75 up gives (1, 0.75), length 1.25, which is
            // scaled back to (0.8, 0.6).
            return len > 1 ? d / len : d;
        }
    return {0, 0};
}

bool TouchControls::held(Action a) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [a](const auto& kv) { return kv.second.role == Role::Button && kv.second.action == a; });
}

Vec2 TouchControls::takeLookPixels() { return std::exchange(look_, Vec2{0, 0}); }

bool TouchControls::stickAt(Vec2& origin, Vec2& knob) const {
    for (auto& [_, f] : fingers_)
        if (f.role == Role::Stick) {
            origin = f.origin;
            Vec2 d = f.at - f.origin;
            const float len = glm::length(d);
            // The knob stops at the rim while the finger may go further; inside the rim it sits
            // under the finger.
            knob = len > stickRadius_ ? f.origin + d / len * stickRadius_ : f.at;
            return true;
        }
    return false;
}

}  // namespace sf
