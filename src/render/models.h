#pragma once
// Composed models (robots, zombies, soldiers, the player's ten guns and a generic one, barrels,
// crates, buildings, medkits, grenades) as parts made of primitives, and their procedural poses for
// walking, shooting and dying.
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "render/animator.h"
#include "render/meshes.h"

namespace sf {

struct PosedPart {
    Primitive mesh = Primitive::Box;
    glm::mat4 local{1};  // model space, scale included
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
};

// A composed model of this name exists.
bool isModel(std::string_view model);
// A gun or one of the player's hands (hand_right, hand_left): it kicks on a shot and moves through a
// reload, and never falls. A held model without an animator of its own follows its parent's.
bool isHeldModel(std::string_view model);
// One of the gun models: held at its grip, pointing +z; it kicks when fired and never falls.
bool isGunModel(std::string_view model);

// The parts of `model` in the pose, coloured from the renderer's body colour and emission.
// An unknown model name gives no parts.
void poseModel(std::string_view model, const AnimPose& pose, Color body, Color emission,
               std::vector<PosedPart>& out);

}  // namespace sf
