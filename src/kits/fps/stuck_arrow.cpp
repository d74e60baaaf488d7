/*
 * Frees a stuck arrow from what holds it and hands it back to the physics.
 */
#include "kits/fps/stuck_arrow.h"

#include "physics/collider.h"
#include "physics/rigidbody.h"

namespace sf {

void StuckArrow::release() {
    gameObject().setParent(nullptr);
    if (auto* body = getComponent<Rigidbody>()) {
        // Physics moves the body only once it is not kinematic, so this precedes the wake-up.
        body->isKinematic = false;
        body->wakeUp();
    }
    if (auto* box = getComponent<BoxCollider>()) box->setIsTrigger(false);
    gameObject().setTag("Usable");
    falling = true;
}

void StuckArrow::bind(Binder<StuckArrow>& b) {
    b.field("falling", &StuckArrow::falling);
    b.method("release", &StuckArrow::release);
}

}  // namespace sf
