#pragma once
// The touch layout editor's hands: a pointer that lands on a control selects it and drags it, a
// second finger while one holds a control pinches it larger or smaller, the mouse wheel sizes the
// selected control. Pixels in, the layout changed in place.
#include <cstdint>
#include <map>
#include <optional>

#include "render/touch_layout.h"

namespace sf {

class TouchLayoutEditor {
public:
    // True when the pointer took a control (and selected it).
    bool pointerDown(int64_t pointer, Vec2 pixels, Vec2 screen, TouchLayout& layout, size_t& selected);
    void pointerMove(int64_t pointer, Vec2 pixels, Vec2 screen, TouchLayout& layout);
    // True when the pointer was the editor's.
    bool pointerUp(int64_t pointer);
    // Wheel notches (up positive) size the selected control by a tenth each.
    void wheel(float notches, TouchLayout& layout, size_t selected) const;
    bool holds(int64_t pointer) const { return grabs_.count(pointer) != 0; }
    void clear() { grabs_.clear(); }

private:
    struct Grab {
        size_t control;
        std::optional<Vec2> offset;  // from the pointer to the control's centre; unset: taken at the next move
        Vec2 at;                 // where the pointer is now
        float pinchStart = 0;    // the fingers' distance when the pinch began; 0: dragging
        float scaleAtStart = 1;
    };
    // The other pointer on the same control, or nullptr.
    Grab* partner(int64_t pointer);
    std::map<int64_t, Grab> grabs_;
};

}  // namespace sf
