/*
 * Adds one small turn per update, scaled by frame time.
 */
#include "game/hud/rotation.h"

namespace game {

void Rotation::update() {
    const float degrees = speed * time().deltaTime;
    Transform& t = transform();
    // The new turn multiplies from the left, which makes it about the world's axis and not the
    // object's tilted one.
    t.setRotation(glm::angleAxis(glm::radians(degrees), sf::kUp) * t.rotation());
}

void Rotation::bind(Binder<Rotation>& b) { b.field("speed", &Rotation::speed); }

}  // namespace game
