#include "game/combat/floating_text.h"

namespace game {

void FloatingText::start() {
    engine().destroy(gameObject(), destroyTime);
    Transform& t = transform();
    t.setLocalPosition(t.localPosition() + Offset);
    const float x = random().range(-RandomizeIntensity.x, RandomizeIntensity.x);
    const float y = random().range(-RandomizeIntensity.y, RandomizeIntensity.y);
    const float z = random().range(-RandomizeIntensity.z, RandomizeIntensity.z);
    t.setLocalPosition(t.localPosition() + Vec3(x, y, z));
}

void FloatingText::bind(Binder<FloatingText>& b) {
    b.field("destroyTime", &FloatingText::destroyTime);
    b.field("Offset", &FloatingText::Offset);
    b.field("RandomizeIntensity", &FloatingText::RandomizeIntensity);
}

}  // namespace game
