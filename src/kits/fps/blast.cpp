/*
 * Turns a Blast into hits on receivers and pushes on physical bodies. A caller fills the Blast, by
 * hand or through blastAt, and passes it to detonate, which adds the visual effect, or straight to
 * explode. That walks the shapes in the radius, drops those too weakly hit or shielded, and picks
 * the receiver by layer. One set of pointers runs through the whole walk, so an object with
 * several shapes is not hurt or pushed twice. Receivers can destroy objects, so shapes are held as
 * Refs and checked again between stages.
 */
#include "kits/fps/blast.h"

#include <algorithm>
#include <set>

#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/impact_effects.h"
#include "kits/fps/lean_damage_receiver.h"
#include "kits/fps/props.h"

namespace sf {

float blastDamageAt(const Blast& b, float d) {
    // Keeps a zero radius out of the division below. With damage 150 and radius 6, a distance of 3
    // gives 75, and anything from 6 outwards clamps to 0.
    if (b.radius <= 0) return 0;
    return b.damage * std::clamp(1.0f - d / b.radius, 0.0f, 1.0f);
}

namespace {

// Is `c` the first thing a ray from the centre meets on its way to it (the blast's source aside)?
bool inSight(const Blast& b, Collider& c, Vec3 target) {
    const Vec3 d = target - b.centre;
    const float len = glm::length(d);
    if (len < 1e-4f) return true;
    // The first hit that does not belong to the source settles the answer, so this relies on hits
    // coming nearest first. The extra 0.5 lets the ray run a little past the target point.
    for (const RaycastHit& h : physics().raycastAll(b.centre, d / len, len + 0.5f, kDefaultLayers)) {
        if (b.source && isWithin(h.gameObject(), *b.source)) continue;
        return h.collider == &c;
    }
    return true;  // nothing in between: the centre lies inside the shape itself
}

}  // namespace

Blast blastAt(GameObject& source, float radius, float damage, float force, int mask) {
    Blast b;
    b.centre = source.transform().position();
    b.radius = radius;
    b.damage = damage;
    b.force = force;
    // A mask of -1 becomes all bits set, meaning every layer.
    b.mask = static_cast<uint32_t>(mask);
    b.source = &source;
    return b;
}

int detonate(const Blast& b) {
    // The effect is optional: with no player or no effects the damage is still dealt.
    if (FpsPlayer* p = findPlayer())
        if (ImpactEffects* fx = p->impactEffects()) fx->explosionEffect(b.centre);
    return explode(b);
}

int explode(const Blast& b) {
    if (!hasPhysics()) return 0;
    int hurt = 0;
    std::set<const void*> done;  // each receiver and each body once, whatever its number of shapes
    const std::vector<Collider*> found = physics().overlapSphere(b.centre, b.radius, b.mask);
    std::vector<Ref<Collider>> shapes(found.begin(), found.end());
    for (Ref<Collider>& ref : shapes) {
        if (!ref) continue;
        Collider& c = *ref;
        GameObject& o = c.gameObject();
        if (b.source && isWithin(o, *b.source)) continue;
        if (!o.activeInHierarchy()) continue;
        const Vec3 target = c.frame(worldPose(o)).position;
        const float amount = blastDamageAt(b, glm::distance(b.centre, target));
        // With damage 150 and radius 6, a shape 5.97 away would take 0.75 and is skipped. The ray
        // is cast only for shapes that pass this test. A shielded shape marks nothing as done, so
        // another shape of the same object can still take the hit.
        if (amount < 1 || !inSight(b, c, target)) continue;

        Hit hit;
        hit.amount = amount;
        hit.attacker = b.attacker ? b.attacker : b.source;
        hit.attackerPosition = b.centre;
        hit.byPlayer = b.byPlayer;
        hit.byExplosion = true;
        const Vec3 away = target - b.centre;
        // A target at the very centre has no direction to normalize, so the default one stays.
        if (glm::length(away) > 1e-5f) hit.direction = glm::normalize(away);

        auto once = [&](const void* key) { return done.insert(key).second; };
        const int layer = o.layer();
        if (layers::isProp(layer)) {
            // One receiver per prop, in this order of precedence.
            if (auto* p = o.getComponent<BreakableObject>()) {
                if (once(p)) p->ApplyDamage(amount), ++hurt;
            } else if (auto* f = o.getComponent<FallingObject>()) {
                if (once(f)) f->ApplyDamage(amount), ++hurt;
            } else if (auto* e = o.getComponent<ExplosiveObject>()) {
                if (once(e)) e->ApplyDamage(amount), ++hurt;
            } else if (auto* m = o.getComponent<MineObject>()) {
                if (once(m)) m->ApplyDamage(amount), ++hurt;
            }
        } else if (layers::isPlayer(layer)) {
            if (auto* p = o.getComponent<FpsPlayer>(); p && once(p)) p->damage(amount, hit.attacker, false), ++hurt;
            if (auto* l = o.getComponent<LeanDamageReceiver>(); l && once(l)) l->ApplyDamage(amount), ++hurt;
        } else if (layers::isFighter(layer)) {
            auto* part = o.getComponent<BodyPartDamageReceiver>();
            // The fighter, not the part, is the key below, so the first limb reached decides the
            // multiplier and the other limbs add nothing.
            CharacterDamageReceiver* body = part ? part->owner() : o.getComponentInParent<CharacterDamageReceiver>();
            if (body && once(body)) {
                if (part) part->applyDamage(hit);
                else body->applyDamage(hit);
                ++hurt;
            }
        }
        // The damage just dealt may have destroyed the shape, which would leave c and o dangling.
        if (!ref) continue;
        if (once(&o)) {
            Shot shot;
            shot.hit = hit;
            shot.point = target;
            shot.collider = &c;
            for (ShotReceiver* r : o.getComponents<ShotReceiver>()) r->receiveShot(shot);
        }
        if (!ref) continue;
        // Multiplying by mass makes the impulse change speed equally for light and heavy bodies. A
        // FallingObject released by the damage above is no longer kinematic, so the same blast can
        // push it.
        if (Rigidbody* rb = c.attachedRigidbody(); rb && !rb->isKinematic && once(rb))
            rb->addExplosionForce(b.force * rb->mass, b.centre, b.radius, 3, ForceMode::Impulse);
    }
    return hurt;
}

}  // namespace sf
