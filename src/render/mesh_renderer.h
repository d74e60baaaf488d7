#pragma once
// Draws a low-poly shape or a composed model on its object. Disabling the component (the
// renderer's enable flag) hides it, as muzzle flashes do between shots.
#include <string>

#include "engine/behaviour.h"

namespace sf {

class MeshRenderer : public Component {
public:
    // Primitives: box (1 m cube), sphere (1 m across), capsule and cylinder (2 m tall, 1 m across),
    // plane (10 x 10 m, facing up). Models, standing on their origin: robot, zombie, soldier, barrel,
    // crate, building; gun (held at its grip, pointing forward).
    std::string shape = "box";
    Color color{0.8f, 0.8f, 0.8f, 1};
    Color emission{0, 0, 0, 1};  // added light; rgb times its alpha
    // The surface's texture (content/textures/NAME.png), repeated in world space over the colour;
    // "none" keeps the plain colour (fighters, effects).
    std::string material = "none";

    static bool isModel(const std::string& shape);
    static void bind(Binder<MeshRenderer>& b);
};

}  // namespace sf
