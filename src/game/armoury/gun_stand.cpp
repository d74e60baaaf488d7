/*
 * Turns the object a little each frame, scaled by frame time so the speed does not depend on the
 * frame rate.
 */
#include "game/armoury/gun_stand.h"

namespace game {

void GunStand::update() {
    Transform& t = transform();
    const Quat turn = glm::angleAxis(glm::radians(degreesPerSecond * time().deltaTime), Vec3(0, 1, 0));
    // Multiplying from the left turns about the parent's upright axis, even when the stand itself
    // is tilted.
    t.setLocalRotation(turn * t.localRotation());
}

void GunStand::bind(Binder<GunStand>& b) { b.field("degreesPerSecond", &GunStand::degreesPerSecond); }

}  // namespace game
