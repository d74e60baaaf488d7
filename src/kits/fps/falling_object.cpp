/*
 * Counts hits, whatever their strength, and releases the physical body once there are enough.
 */
#include "kits/fps/falling_object.h"

#include "physics/rigidbody.h"

namespace sf {

void FallingObject::ApplyDamage(float) {
    ++hits;
    if (hits >= hitsToFall) Fall();
}

void FallingObject::Fall() {
    if (fallen) return;
    fallen = true;
    // The body may sit on a parent. Without one, the object still counts as fallen and listeners
    // are told.
    if (auto* body = gameObject().getComponentInParent<Rigidbody>()) {
        body->isKinematic = false;
        body->useGravity = true;
        body->wakeUp();
    }
    onFall.notify(*this);
}

void FallingObject::bind(Binder<FallingObject>& b) {
    b.field("hitsToFall", &FallingObject::hitsToFall);
    b.field("hits", &FallingObject::hits);
    b.field("fallen", &FallingObject::fallen);
    b.method("ApplyDamage", &FallingObject::ApplyDamage);
    b.method("Fall", &FallingObject::Fall);
}

}  // namespace sf
