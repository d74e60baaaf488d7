/*
 * Waits out a fuse, then sets off one blast and removes the object. start() runs burn(), which
 * ends in Explode(); that is also bound by name and may come sooner, so the exploded flag turns
 * later calls into nothing.
 */
#include "kits/fps/grenade.h"

#include "engine/engine.h"
#include "kits/fps/blast.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "physics/rigidbody.h"

namespace sf {

void Grenade::start() { startRoutine(burn()); }

Routine Grenade::burn() {
    co_await waitSeconds(fuse);
    Explode();
}

void Grenade::launch(Vec3 velocity) {
    if (auto* body = getComponent<Rigidbody>()) body->setVelocity(velocity);
}

void Grenade::Explode() {
    if (exploded) return;
    exploded = true;
    Blast b = blastAt(gameObject(), radius, explosionDamage, blastForce, blastMask);
    b.attacker = thrower.get();
    b.byPlayer = thrower && thrower->getComponentInParent<FpsPlayer>();
    // Blast damage can run code that destroys this grenade, so its members are used again only if
    // the Ref still holds.
    Ref<Grenade> self(this);
    detonate(b);
    if (!self) return;
    anyExploded.notify(*this);
    engine().destroy(gameObject());
}

void Grenade::bind(Binder<Grenade>& b) {
    b.field("fuse", &Grenade::fuse);
    b.field("radius", &Grenade::radius);
    b.field("explosionDamage", &Grenade::explosionDamage);
    b.field("blastForce", &Grenade::blastForce);
    b.field("blastMask", &Grenade::blastMask);
    b.field("exploded", &Grenade::exploded);
    b.field("thrower", &Grenade::thrower);
    b.method("Explode", &Grenade::Explode);
}

}  // namespace sf
