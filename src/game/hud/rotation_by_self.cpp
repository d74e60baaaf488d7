#include "game/hud/rotation_by_self.h"

namespace game {

void RotationBySelf::update() {
    const float degrees = speed * time().deltaTime;
    // One turn per axis, in order: turns about different axes do not commute.
    Transform& t = transform();
    if (x) t.rotate(Vec3(degrees, 0, 0));
    if (y) t.rotate(Vec3(0, degrees, 0));
    if (z) t.rotate(Vec3(0, 0, degrees));
}

void RotationBySelf::bind(Binder<RotationBySelf>& b) {
    using R = RotationBySelf;
    b.field("x", &R::x);
    b.field("y", &R::y);
    b.field("z", &R::z);
    b.field("speed", &R::speed);
}

}  // namespace game
