#include "kits/fps/impact_effects.h"

#include "engine/engine.h"
#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/bullet_mark.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/shot.h"
#include "kits/fps/surface_kind.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "render/decals.h"
#include "render/mesh_renderer.h"

namespace sf {

namespace {

Quat facing(Vec3 dir) {
    return glm::length(dir) > 1e-5f ? lookRotation(glm::normalize(dir)) : Quat(1, 0, 0, 0);
}

bool isBody(const GameObject& o) {
    return isBodyTag(o.tag()) || layers::isFighter(o.layer()) || o.getComponent<BodyPartDamageReceiver>() ||
           o.getComponentInParent<CharacterDamageReceiver>();
}

bool isPlayerOrBody(const GameObject& o) { return layers::isPlayer(o.layer()) || isBody(o); }

// The first solid surface along the ray: bodies and the player are looked through.
std::optional<RaycastHit> surfaceAlong(Vec3 from, Vec3 dir, float reach) {
    if (!hasPhysics()) return std::nullopt;
    for (const RaycastHit& h : physics().raycastAll(from, dir, reach))
        if (!isPlayerOrBody(h.gameObject())) return h;
    return std::nullopt;
}

void markSurface(DecalKind kind, Vec3 from, Vec3 dir, float reach, float size) {
    if (const std::optional<RaycastHit> h = surfaceAlong(from, dir, reach))
        decals().place(kind, h->gameObject(), h->point, h->normal, size);
}

// Robots leak oil; flesh bleeds.
DecalKind splashOf(const GameObject& struck) {
    const CharacterDamageReceiver* body = struck.getComponentInParent<CharacterDamageReceiver>();
    std::vector<MeshRenderer*> looks;
    (body ? body->gameObject() : struck).getComponentsInChildren(looks, true);
    for (const MeshRenderer* m : looks)
        if (m->shape == "robot") return DecalKind::Oil;
    return DecalKind::Blood;
}

constexpr float kBulletHoleMetres = 0.14f;
constexpr float kScorchMetres = 2.8f;

}  // namespace

namespace {
// One listener however many impact effects are live (a team match has a player each): one pool per fall.
int liveEffects = 0, deathMarks = 0;
}  // namespace

void ImpactEffects::onEnable() {
    if (liveEffects++ > 0) return;
    // A fighter's fall leaves a pool on the floor under it.
    deathMarks = CharacterDamageReceiver::anyDied.add([](CharacterDamageReceiver& body, const CharacterHit&) {
        markSurface(splashOf(body.gameObject()), body.transform().position() + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 3,
                    1.4f);
    });
}

void ImpactEffects::onDisable() {
    if (--liveEffects == 0) CharacterDamageReceiver::anyDied.remove(deathMarks);
}

void ImpactEffects::splash(const GameObject& struck, Vec3 point, Vec3 normal) {
    // Thrown out behind the body onto what stands near it, and dripped on the floor at its feet.
    const DecalKind kind = splashOf(struck);
    const float vary = 0.8f + 0.15f * static_cast<float>(impacts % 4);
    if (glm::length(normal) > 1e-5f) markSurface(kind, point, -glm::normalize(normal), 2.5f, 0.7f * vary);
    markSurface(kind, point, Vec3(0, -1, 0), 3, 0.45f * vary);
}

ObjectPool* ImpactEffects::thePool() const { return pool ? pool.get() : ObjectPool::main(); }

const Template* ImpactEffects::surfaceEffectOn(const GameObject& struck) const {
    const Template* own = nullptr;
    switch (surfaceKindOf(struck)) {
        case SurfaceKind::Metal: own = metalEffect; break;
        case SurfaceKind::Stone: own = stoneEffect; break;
        case SurfaceKind::Wood: own = woodEffect; break;
    }
    return own ? own : surfaceEffect;
}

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
    if (const Template* t = body ? fleshEffect : surfaceEffectOn(struck)) {
        engine().destroy(engine().instantiate(*t, point, facing(normal)), effectLifetime);
        shown = true;
    }
    ++impacts;
    if (body) {
        splash(struck, point, normal);
        return shown;
    }
    // No holes in the player: a mark on its capsule would hang in front of its own camera.
    if (melee || layers::isPlayer(struck.layer())) return shown;
    ObjectPool* p = bulletMarkPool > 0 ? thePool() : nullptr;
    GameObject* holder = p ? p->spawn(bulletMarkPool, point + normal * 0.01f, facing(normal)) : nullptr;
    if (!holder) {
        decals().place(DecalKind::Bullet, struck, point, normal, kBulletHoleMetres);
        return true;
    }
    // The mark rides on what it marks, and comes back whole after an earlier return to the pool.
    std::vector<BulletMark*> marks;
    holder->getComponentsInChildren(marks, true);
    for (BulletMark* m : marks) m->gameObject().setActive(true);
    const Vec3 size = holder->transform().lossyScale();
    holder->setParent(&struck);
    const Vec3 under = struck.transform().lossyScale();
    if (under.x != 0 && under.y != 0 && under.z != 0) holder->transform().setLocalScale(size / under);
    // Drawn on the pooled holder: back in the pool it is inactive and its mark is not shown.
    decals().place(DecalKind::Bullet, *holder, point, normal, kBulletHoleMetres, true);
    ++bulletMarks;
    return true;
}

void ImpactEffects::explosionEffect(Vec3 position) {
    ++explosions;
    markSurface(DecalKind::Scorch, position + Vec3(0, 0.3f, 0), Vec3(0, -1, 0), 3, kScorchMetres);
    if (explosionTemplate)
        engine().destroy(engine().instantiate(*explosionTemplate, position, Quat(1, 0, 0, 0)), explosionLifetime);
}

void ImpactEffects::bind(Binder<ImpactEffects>& b) {
    using I = ImpactEffects;
    b.field("tracerTemplate", &I::tracerTemplate);
    b.field("fleshEffect", &I::fleshEffect);
    b.field("metalEffect", &I::metalEffect);
    b.field("stoneEffect", &I::stoneEffect);
    b.field("woodEffect", &I::woodEffect);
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
