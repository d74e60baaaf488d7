#pragma once
// Per-scene choices for the window: a scene with its own on-screen touch buttons turns the built-in
// touch controls off.
#include "engine/behaviour.h"

namespace sf {

class WindowSettings : public Component {
public:
    bool touchControls = true;  // draw and use the on-screen stick, look area and buttons during play
    static void bind(Binder<WindowSettings>& b) { b.field("touchControls", &WindowSettings::touchControls); }
    // The first live settings of the scene, or nullptr (defaults apply).
    static const WindowSettings* current();
};

}  // namespace sf
