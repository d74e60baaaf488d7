#pragma once
// Where every UI object of the active scene lies on the screen: anchored rectangles under each
// Canvas, scaled from the canvas's reference resolution to fit the screen (phones 16:9 to 21:9 and
// desktops alike), in drawing order (canvases by sort order, then the scene tree depth first).
// Pure scene maths, shared by drawing and by pointer hit-testing.
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace sf {

class Scene;

struct UiNode {
    GameObject* object = nullptr;
    glm::mat3 toScreen{1};  // node space (reference units, origin at the rect's bottom left, y up) to pixels (y down)
    Vec2 size{0};           // the rect, reference units
    float pixelScale = 1;   // pixels per reference unit, transform scale included
    bool blocksPointer = false;  // a raycast-target image or a widget: pointers stop here
    Component* widget = nullptr; // the Button, Toggle, Slider or InputField that handles pointers here
    int canvas = 0;              // index of its canvas in drawing order

    Vec2 toPixels(Vec2 local) const { return Vec2(toScreen * glm::vec3(local, 1)); }
    // Node-space point under a screen pixel.
    Vec2 toLocal(Vec2 pixels) const { return Vec2(glm::inverse(toScreen) * glm::vec3(pixels, 1)); }
    bool contains(Vec2 pixels) const {
        const Vec2 l = toLocal(pixels);
        return l.x >= 0 && l.y >= 0 && l.x <= size.x && l.y <= size.y;
    }
};

// Pixels per reference unit for a canvas of `reference` resolution on a `screen` (fits both axes).
float canvasScale(Vec2 screen, Vec2 reference);

// Every active UI object of the scene in drawing order.
std::vector<UiNode> layoutUi(const Scene& scene, Vec2 screen);

// The topmost node under `pixels` that stops pointers, or nullptr.
const UiNode* hitTest(const std::vector<UiNode>& nodes, Vec2 pixels);

}  // namespace sf
