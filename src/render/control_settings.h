#pragma once
// The player's choices for the on-screen touch controls and gyro aim, set by the game's settings
// and carried out by the window's devices, which in turn say whether a gyroscope is there.
#include <cstddef>

#include "render/touch_layout.h"

namespace sf {

struct ControlSettings {
    TouchLayout touchLayout;
    // While the layout editor is open, pointers that miss its widgets move and size the controls.
    bool editingTouchLayout = false;
    size_t selectedTouchControl = TouchLayout::kStick;  // what the editor's sliders act on
    bool gyroAim = true;
    float gyroSensitivity = 1.0f;  // degrees the view turns per degree the device turns
    bool gyroAvailable = false;    // written by the devices: some gyroscope reports rates
};

ControlSettings& controlSettings();

}  // namespace sf
