/*
 * Holds one shared screen size; an update under one pixel is ignored.
 */
#include "render/screen.h"

namespace sf {

namespace {
Vec2 gScreen{1920, 1080};
}

Vec2 screenSize() { return gScreen; }
void setScreenSize(Vec2 pixels) {
    if (pixels.x >= 1 && pixels.y >= 1) gScreen = pixels;
}

}  // namespace sf
