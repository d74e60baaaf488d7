#include "kits/fps/impact_effects.h"

#include "engine/engine.h"
#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/bullet_mark.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/shot.h"
#include "physics/collider.h"

namespace sf {

namespace {

Quat facing(Vec3 dir) {
    return glm::length(dir) > 1e-5f ? lookRotation(glm::normalize(dir)) : Quat(1, 0, 0, 0);
}

bool isBody(const GameObject& o) {
    return isBodyTag(o.tag()) || layers::isFighter(o.layer()) || o.getComponent<BodyPartDamageReceiver>() ||
           o.getComponentInParent<CharacterDamageReceiver>();
}

}  // namespace

ObjectPool* ImpactEffects::thePool() const { return pool ? pool.get() : ObjectPool::main(); }

void ImpactEffects::tracer(Vec3 direction, Vec3 start, float tracerDistance, float, bool) {
    ++tracers;
    if (!tracerTemplate || glm::length(direction) < 1e-5f) return;
    const Vec3 dir = glm::normalize(direction);
    engine().instantiate(*tracerTemplate, start + dir * tracerDistance, facing(dir));
}

bool ImpactEffects::impactEffect(Collider* hit, Vec3 point, bool, bool melee, Vec3 normal) {
    if (!hit) return false;
    GameObject& struck = hit->gameObject();
    const bool body = isBody(struck);
    bool shown = false;
    if (const Template* t = body ? fleshEffect : surfaceEffect) {
        engine().destroy(engine().instantiate(*t, point, facing(normal)), effectLifetime);
        shown = true;
    }
    ++impacts;
    if (body || melee || bulletMarkPool <= 0) return shown;
    ObjectPool* p = thePool();
    if (!p) return shown;
    GameObject* holder = p->spawn(bulletMarkPool, point + normal * 0.01f, facing(normal));
    if (!holder) return shown;
    // The mark rides on what it marks, and comes back whole after an earlier return to the pool.
    std::vector<BulletMark*> marks;
    holder->getComponentsInChildren(marks, true);
    for (BulletMark* m : marks) m->gameObject().setActive(true);
    const Vec3 size = holder->transform().lossyScale();
    holder->setParent(&struck);
    const Vec3 under = struck.transform().lossyScale();
    if (under.x != 0 && under.y != 0 && under.z != 0) holder->transform().setLocalScale(size / under);
    ++bulletMarks;
    return true;
}

void ImpactEffects::explosionEffect(Vec3 position) {
    ++explosions;
    if (explosionTemplate)
        engine().destroy(engine().instantiate(*explosionTemplate, position, Quat(1, 0, 0, 0)), explosionLifetime);
}

void ImpactEffects::bind(Binder<ImpactEffects>& b) {
    using I = ImpactEffects;
    b.field("tracerTemplate", &I::tracerTemplate);
    b.field("fleshEffect", &I::fleshEffect);
    b.field("surfaceEffect", &I::surfaceEffect);
    b.field("explosionTemplate", &I::explosionTemplate);
    b.field("bulletMarkPool", &I::bulletMarkPool);
    b.field("pool", &I::pool);
    b.field("effectLifetime", &I::effectLifetime);
    b.field("explosionLifetime", &I::explosionLifetime);
    b.field("tracers", &I::tracers);
    b.field("impacts", &I::impacts);
    b.field("explosions", &I::explosions);
    b.field("bulletMarks", &I::bulletMarks);
}

void TracerRound::start() { engine().destroy(gameObject(), lifetime); }

void TracerRound::update() { transform().translate(transform().forward() * speed * engine().time().deltaTime); }

void TracerRound::bind(Binder<TracerRound>& b) {
    b.field("speed", &TracerRound::speed);
    b.field("lifetime", &TracerRound::lifetime);
}

}  // namespace sf
