#pragma once
// A UI picture of a composed model seen from its left side (a gun on the weapon panel): drawn from the
// model's own parts, so each gun's picture changes with its model.
#include <array>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace sf {

class ModelPicture : public Component {
public:
    std::string model = "pistol";
    Color color{0.75f, 0.77f, 0.8f, 1};  // the model's body colour in the picture

    static void bind(Binder<ModelPicture>& b);
};

// One part of a side view: its four corners in 0..1 of the picture's box (y up), back to front.
struct PictureQuad {
    std::array<Vec2, 4> corners;
    Color color;
};

// The model's parts seen from its left side (its forward, +z, to the right; +y up), centred and scaled to fit a
// box of `aspect` = width / height with its proportions kept; empty for an unknown model.
std::vector<PictureQuad> sideView(const std::string& model, Color body, float aspect);

}  // namespace sf
