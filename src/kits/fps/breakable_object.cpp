/*
 * Wears down hit points and, once they run out, swaps the intact object for its broken template.
 * The broken flag guards both entry points, so the swap happens once however many hits arrive.
 */
#include "kits/fps/breakable_object.h"

#include "audio/audio_source.h"
#include "engine/engine.h"

namespace sf {

void BreakableObject::ApplyDamage(float amount) {
    if (broken) return;
    hitPoints -= amount;
    if (hitPoints <= 0) Break();
}

void BreakableObject::Break() {
    if (broken) return;
    // Raised before anything is created or notified, so a listener that damages this object again
    // gets no second set of pieces.
    broken = true;
    const Vec3 at = transform().position();
    const Quat rot = transform().rotation();
    if (brokenTemplate) {
        GameObject& pieces = engine().instantiate(*brokenTemplate, at, rot);
        // The sound goes with the pieces: the intact object is gone from this frame on.
        if (breakSound)
            if (auto* src = pieces.getComponent<AudioSource>()) src->playOneShot(*breakSound);
    }
    Ref<BreakableObject> self(this);
    anyBroken.notify(*this);
    // A listener may already have destroyed the object, hence the check.
    if (self) gameObject().setActive(false);
}

void BreakableObject::bind(Binder<BreakableObject>& b) {
    b.field("hitPoints", &BreakableObject::hitPoints);
    b.field("brokenTemplate", &BreakableObject::brokenTemplate);
    b.field("breakSound", &BreakableObject::breakSound);
    b.field("broken", &BreakableObject::broken);
    b.method("ApplyDamage", &BreakableObject::ApplyDamage);
    b.method("Break", &BreakableObject::Break);
}

}  // namespace sf
