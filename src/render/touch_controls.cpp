#include "render/touch_controls.h"

#include <algorithm>
#include <utility>

namespace sf {

void TouchControls::layout(Vec2 screen) {
    screen_ = screen;
    const float h = screen.y, w = screen.x;
    stickRadius_ = 0.12f * h;
    struct Spot {
        Action a;
        const char* label;
        float fromRight, fromBottom, r;  // in screen heights
    };
    // Fire under the right thumb, the rest around it; pause at the top right corner, the
    // scoreboard (held open) beside it.
    const Spot spots[] = {
        {Action::Fire, "FIRE", 0.20f, 0.30f, 0.10f},   {Action::Jump, "JUMP", 0.08f, 0.11f, 0.06f},
        {Action::Crouch, "CROUCH", 0.23f, 0.09f, 0.055f}, {Action::Aim, "AIM", 0.40f, 0.20f, 0.06f},
        {Action::Reload, "R", 0.40f, 0.40f, 0.05f},    {Action::Grenade, "G", 0.08f, 0.48f, 0.05f},
        {Action::Medkit, "+", 0.23f, 0.53f, 0.05f},    {Action::Pause, "II", 0.06f, 0.92f, 0.045f},
        {Action::Scoreboard, "TAB", 0.18f, 0.92f, 0.045f},
    };
    buttons_.clear();
    for (const Spot& s : spots) buttons_.push_back({s.a, s.label, {w - s.fromRight * h, h - s.fromBottom * h}, s.r * h});
}

TouchControls::Role TouchControls::fingerDown(int64_t id, Vec2 p) {
    Finger f{Role::Look, p, p};
    for (const TouchButton& b : buttons_)
        if (glm::length(p - b.centre) <= b.radius * 1.15f) {
            f.role = Role::Button;
            f.action = b.action;
            break;
        }
    if (f.role != Role::Button && p.x < screen_.x * 0.4f) {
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
            Vec2 d = (f.at - f.origin) / std::max(stickRadius_, 1.0f);
            d.y = -d.y;  // up the screen is forward
            const float len = glm::length(d);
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
            knob = len > stickRadius_ ? f.origin + d / len * stickRadius_ : f.at;
            return true;
        }
    return false;
}

}  // namespace sf
