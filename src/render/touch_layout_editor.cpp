#include "render/touch_layout_editor.h"

#include <algorithm>
#include <utility>

namespace sf {

namespace {
// Fingers are wider than they look: a press a little outside a control still takes it.
constexpr float kReach = 1.15f;
}  // namespace

TouchLayoutEditor::Grab* TouchLayoutEditor::partner(int64_t pointer) {
    const auto self = grabs_.find(pointer);
    if (self == grabs_.end()) return nullptr;
    for (auto& [id, g] : grabs_)
        if (id != pointer && g.control == self->second.control) return &g;
    return nullptr;
}

bool TouchLayoutEditor::pointerDown(int64_t pointer, Vec2 p, Vec2 screen, TouchLayout& layout, size_t& selected) {
    // The control drawn last is on top: it is the one pressed.
    size_t hit = layout.size();
    for (size_t i = layout.size(); i-- > 0;) {
        const TouchPlacement at = layout.place(i, screen);
        if (glm::length(p - at.centre) <= at.radius * kReach) {
            hit = i;
            break;
        }
    }
    Grab* holder = grabs_.empty() ? nullptr : &grabs_.begin()->second;
    if (holder && (hit == layout.size() || hit == holder->control)) {
        // A second finger: pinch the held control.
        const float distance = std::max(glm::length(p - holder->at), 1.0f);
        const float scale = layout[holder->control].scale;
        holder->pinchStart = distance;
        holder->scaleAtStart = scale;
        grabs_[pointer] = Grab{holder->control, std::nullopt, p, distance, scale};
        return true;
    }
    if (hit == layout.size()) return false;
    selected = hit;
    grabs_[pointer] = Grab{hit, layout.place(hit, screen).centre - p, p};
    return true;
}

void TouchLayoutEditor::pointerMove(int64_t pointer, Vec2 p, Vec2 screen, TouchLayout& layout) {
    const auto it = grabs_.find(pointer);
    if (it == grabs_.end()) return;
    Grab& g = it->second;
    const Vec2 was = std::exchange(g.at, p);
    if (const Grab* other = partner(pointer); other && g.pinchStart > 0) {
        layout.setScale(g.control, g.scaleAtStart * glm::length(p - other->at) / g.pinchStart);
        return;
    }
    if (!g.offset) g.offset = layout.place(g.control, screen).centre - was;
    layout.moveTo(g.control, p + *g.offset, screen);
}

bool TouchLayoutEditor::pointerUp(int64_t pointer) {
    if (Grab* other = partner(pointer)) {
        // The finger left on the control drags it on from where it is, without a jump.
        other->pinchStart = 0;
        other->offset.reset();
    }
    return grabs_.erase(pointer) != 0;
}

void TouchLayoutEditor::wheel(float notches, TouchLayout& layout, size_t selected) const {
    if (selected >= layout.size()) return;
    layout.setScale(selected, layout[selected].scale * (1 + 0.1f * notches));
}

}  // namespace sf
