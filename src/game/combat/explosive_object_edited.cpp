#include "game/combat/explosive_object_edited.h"

#include <algorithm>
#include <vector>

#include "game/platform/fps.h"
#include "game/platform/physics.h"
#include "game/platform/render.h"

namespace game {

namespace {

bool isUnder(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

}  // namespace

void ExplosiveObjectEdited::start() {
    if (FpsPlayer* player = findPlayer()) impactEffects = player->impactEffects();
    objectNode = &gameObject();
    initialHitPoints = hitPoints;
    audioSource = getComponent<AudioSource>();
}

float ExplosiveObjectEdited::damageAt(float distance) const {
    const float share = radius > 0 ? std::clamp(1.0f - distance / radius, 0.0f, 1.0f) : 0.0f;
    return explosionDamage * share;
}

void ExplosiveObjectEdited::ApplyDamage(float damage) {
    hitPoints -= damage;
    if (hitPoints <= 0 && !detonated) {
        detonated = true;
        startRoutine(Detonate());
    }
}

// The mesh shape of the barrel; a barrel built from another shape has that one disabled instead.
sf::Collider* ExplosiveObjectEdited::ownShape() const {
    if (auto* mesh = getComponent<sf::MeshCollider>()) return mesh;
    for (sf::Collider* c : gameObject().getComponents<sf::Collider>())
        if (!c->isTrigger()) return c;
    return nullptr;
}

Routine ExplosiveObjectEdited::Detonate() {
    co_await waitSeconds(damageDelay);
    const Vec3 centre = transform().position();
    if (impactEffects) impactEffects->explosionEffect(centre);
    if (auto* look = getComponent<sf::MeshRenderer>()) look->setEnabled(false);
    if (audioSource) {
        const float scale = time().timeScale;
        audioSource->pitch = random().range(0.75f * scale, scale);
        audioSource->play();
    }
    audioPlayed = true;
    blast();
    startRoutine(DetectDestroyed());
}

void ExplosiveObjectEdited::blast() {
    const Vec3 centre = transform().position();
    GameObject& self = gameObject();
    const std::vector<sf::Collider*> shapes =
        sf::physics().overlapSphere(centre, radius, static_cast<uint32_t>(blastMask), false);
    const size_t n = shapes.size();
    // Keep handles: a hurt target may go (a fighter's death removes it).
    std::vector<Ref<sf::Collider>> refs(shapes.begin(), shapes.end());
    for (size_t i = 0; i < n; ++i) {
        sf::Collider* shape = refs[i].get();
        if (shape && &shape->gameObject() != &self) {
            GameObject& node = shape->gameObject();
            const Vec3 to = node.transform().position() - centre;
            // The line of the blast: the first thing in the way, the barrel's own shape aside.
            const sf::RaycastHit* first = nullptr;
            const auto hits = sf::physics().raycastAll(centre, to, 2 * radius);
            for (const sf::RaycastHit& h : hits)
                if (!isUnder(h.gameObject(), self)) {
                    first = &h;
                    break;
                }
            if (first) {
                targetShape = node.getComponent<sf::Collider>();
                explosionDamageAmt = damageAt(glm::length(to));
                if (explosionDamageAmt >= 1 && targetShape && first->collider == targetShape.get()) {
                    Ref<GameObject> target(&node);
                    hurt(node, explosionDamageAmt);
                    if (target)
                        if (auto* body = node.getComponent<sf::Rigidbody>()) {
                            pushedBody = body;
                            body->addExplosionForce(blastForce * body->mass, centre, radius, kUpwardsModifier,
                                                    sf::ForceMode::Impulse);
                        }
                }
            }
        }
        if (i + 1 >= n && objectPoolIndex == 0)
            if (sf::Collider* own = ownShape()) own->setEnabled(false);
    }
}

void ExplosiveObjectEdited::hurt(GameObject& target, float amount) {
    switch (target.layer()) {
        case 0:
            if (auto* b = target.getComponent<sf::BreakableObject>()) b->ApplyDamage(amount);
            else if (auto* f = target.getComponent<sf::FallingObject>()) f->ApplyDamage(amount);
            else if (auto* e = target.getComponent<sf::ExplosiveObject>()) e->ApplyDamage(amount);
            else if (auto* m = target.getComponent<sf::MineObject>()) m->ApplyDamage(amount);
            break;
        case 11:
            if (auto* p = target.getComponent<FpsPlayer>()) p->damage(amount, nullptr, false);
            break;
        case 13: {
            Ref<GameObject> alive(&target);
            if (auto* r = target.getComponent<CharacterDamageReceiver>()) {
                sf::Hit hit;
                hit.amount = amount;
                hit.attackerPosition = transform().position();
                hit.attacker = &gameObject();
                hit.byExplosion = true;
                r->applyDamage(hit);
            }
            if (!alive) break;
            if (auto* part = target.getComponent<sf::BodyPartDamageReceiver>())
                part->applyDamage(amount, Vec3(0), transform().position(), &gameObject(), false, true);
            break;
        }
        default:
            break;
    }
}

Routine ExplosiveObjectEdited::DetectDestroyed() {
    while (!audioPlayed || (audioSource && audioSource->isPlaying())) co_await waitSeconds(kSoundPoll);
    if (objectPoolIndex != 0) {
        ResetExplosiveObject();
        // Last: going back to the pool deactivates the object and ends this routine.
        if (sf::ObjectPool* pool = sf::ObjectPool::main()) pool->recycle(objectPoolIndex, gameObject());
        co_return;
    }
    std::vector<sf::BulletMark*> marks;
    gameObject().getComponentsInChildren<sf::BulletMark>(marks, true);
    for (sf::BulletMark* m : marks) m->returnToPool();
    std::vector<sf::StuckArrow*> arrows;
    gameObject().getComponentsInChildren<sf::StuckArrow>(arrows, true);
    for (sf::StuckArrow* a : arrows) a->release();
    if (burnObject) {
        burnObject->setActive(true);
        gameObject().setActive(false);
    }
}

void ExplosiveObjectEdited::ResetExplosiveObject() {
    detonated = false;
    audioPlayed = false;
    hitPoints = initialHitPoints;
    if (auto* look = getComponent<sf::MeshRenderer>()) look->setEnabled(true);
}

void ExplosiveObjectEdited::bind(Binder<ExplosiveObjectEdited>& b) {
    using E = ExplosiveObjectEdited;
    b.field("impactEffects", &E::impactEffects);
    b.field("hitPoints", &E::hitPoints);
    b.field("initialHitPoints", &E::initialHitPoints);
    b.field("explosionDamage", &E::explosionDamage);
    b.field("damageDelay", &E::damageDelay);
    b.field("explosionDamageAmt", &E::explosionDamageAmt);
    b.field("blastForce", &E::blastForce);
    b.field("radius", &E::radius);
    b.field("blastMask", &E::blastMask);
    b.field("obstructionMask", &E::obstructionMask);
    b.field("detonated", &E::detonated);
    b.field("audioPlayed", &E::audioPlayed);
    b.field("objectPoolIndex", &E::objectPoolIndex);
    b.field("audioSource", &E::audioSource);
    b.field("burnObject", &E::burnObject);
    b.method("ApplyDamage", &E::ApplyDamage);
    b.method("Detonate", &E::Detonate);
    b.method("DetectDestroyed", &E::DetectDestroyed);
    b.method("ResetExplosiveObject", &E::ResetExplosiveObject);
}

}  // namespace game
