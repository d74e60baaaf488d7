/*
 * Sets every child body moving once, at start, and schedules the removal of the whole object.
 */
#include "game/combat/thrown_pieces.h"

#include "game/platform/physics.h"

namespace game {

void ThrownPieces::start() {
    const Vec3 centre = transform().position();
    std::vector<Rigidbody*> bodies;
    gameObject().getComponentsInChildren<Rigidbody>(bodies);
    for (Rigidbody* body : bodies) {
        Vec3 out = body->gameObject().transform().position() - centre;
        out.y = 0;
        // Only the horizontal direction counts: an offset of (3, 2, 4) becomes (0.6, 0, 0.8), or
        // (1.8, 0, 2.4) at speed 3. A body straight above the centre has no such direction and
        // gets a random one.
        out = glm::length(out) > 1e-3f ? glm::normalize(out) : Vec3(random().range(-1.0f, 1.0f), 0, 1);
        body->setVelocity(out * speed + Vec3(0, lift * random().range(0.6f, 1.0f), 0));
        body->setAngularVelocity(Vec3(random().range(-1.0f, 1.0f), random().range(-1.0f, 1.0f),
                                      random().range(-1.0f, 1.0f)) * spin);
    }
    engine().destroy(gameObject(), lifetime);
}

void ThrownPieces::bind(Binder<ThrownPieces>& b) {
    b.field("speed", &ThrownPieces::speed);
    b.field("lift", &ThrownPieces::lift);
    b.field("spin", &ThrownPieces::spin);
    b.field("lifetime", &ThrownPieces::lifetime);
}

}  // namespace game
