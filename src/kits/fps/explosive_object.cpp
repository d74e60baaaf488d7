/*
 * Burns down hit points, waits out a fuse and then deals the blast. Two flags keep the stages
 * apart: detonated stops a second fuse, exploded stops a second blast.
 */
#include "kits/fps/explosive_object.h"

#include "engine/engine.h"
#include "kits/fps/blast.h"

namespace sf {

void ExplosiveObject::ApplyDamage(float amount) {
    hitPoints -= amount;
    // Hits during the fuse still lower the hit points but start no new routine.
    if (hitPoints <= 0 && !detonated) {
        detonated = true;
        startRoutine(Detonate());
    }
}

Routine ExplosiveObject::Detonate() {
    co_await waitSeconds(fuse);
    Explode();
}

void ExplosiveObject::Explode() {
    if (exploded) return;
    // Set before the blast, so a chain reaction that leads back here returns at once, as does a
    // fuse still running after a direct call.
    exploded = detonated = true;
    Blast b = blastAt(gameObject(), radius, explosionDamage, blastForce, blastMask);
    Ref<ExplosiveObject> self(this);
    detonate(b);
    if (!self) return;
    anyExploded.notify(*this);
    if (self) gameObject().setActive(false);
}

void ExplosiveObject::bind(Binder<ExplosiveObject>& b) {
    using E = ExplosiveObject;
    b.field("hitPoints", &E::hitPoints);
    b.field("explosionDamage", &E::explosionDamage);
    b.field("radius", &E::radius);
    b.field("blastForce", &E::blastForce);
    b.field("fuse", &E::fuse);
    b.field("blastMask", &E::blastMask);
    b.field("detonated", &E::detonated);
    b.field("exploded", &E::exploded);
    b.method("ApplyDamage", &E::ApplyDamage);
    b.method("Explode", &E::Explode);
}

}  // namespace sf
