#pragma once
// The size of the screen the game is shown on, in pixels. The window sets it every frame; headless
// runs keep a 1920x1080 screen so that screen-space maths (camera rays, UI layout) still works.
#include "engine/math.h"

namespace sf {

Vec2 screenSize();
void setScreenSize(Vec2 pixels);
inline float screenAspect() {
    const Vec2 s = screenSize();
    return s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
}

}  // namespace sf
