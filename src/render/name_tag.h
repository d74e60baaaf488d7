#pragma once
// A name drawn over a fighter's head in screen space: the size of the text stays readable at any
// distance, it fades out towards `maxDistance`, and nothing is drawn for a tag behind the camera.
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace sf {

class Camera;
class UiRenderer;

class NameTag : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float height = 2.6f;       // metres above the object's origin
    float maxDistance = 40;    // beyond this the tag is not drawn

    static void bind(Binder<NameTag>& b);
};

// Where a tag lands on a screen of `screen` pixels (y down), its text height in pixels and its
// opacity; nothing when it is behind the camera, too far or off screen.
struct PlacedTag {
    const NameTag* tag = nullptr;
    Vec2 at{0};
    float pixelHeight = 0;
    float alpha = 0;
};
std::vector<PlacedTag> placeNameTags(const Camera& camera, Vec2 screen);

// Draws every live tag as the camera sees it, nearest last so that it is on top.
void drawNameTags(UiRenderer& ui, Vec2 screen);

}  // namespace sf
