#include "game/combat/destroy_blast_enemies.h"

#include "game/platform/physics.h"

namespace game {

void DestroyBlastEnemies::start() {
    const Vec3 centre = transform().position();
    for (sf::Collider* c : sf::physics().overlapSphere(centre, radius, sf::kAllLayers))
        if (sf::Rigidbody* body = c->attachedRigidbody()) body->addExplosionForce(power, centre, radius, kUpwardsModifier);
    engine().destroy(gameObject(), kLifetime);
}

void DestroyBlastEnemies::Destroy() { engine().destroy(gameObject()); }

void DestroyBlastEnemies::bind(Binder<DestroyBlastEnemies>& b) {
    b.field("radius", &DestroyBlastEnemies::radius);
    b.field("power", &DestroyBlastEnemies::power);
    b.method("Destroy", &DestroyBlastEnemies::Destroy);
}

}  // namespace game
