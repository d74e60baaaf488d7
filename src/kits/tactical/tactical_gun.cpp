/*
 * Paces a hitscan gun in bursts and resolves what each shot strikes. A caller offers an aim point
 * to fireAt, which checks the clock, lets shoot cast one scattered ray, and then sets the time of
 * the next shot. The first hit outside the shooter's own hierarchy ends the shot: a hit box may
 * take damage, and anything else goes to the anyShotHit listeners. The muzzle flash is switched on
 * by the shot and off again in lateUpdate.
 */
#include "kits/tactical/tactical_gun.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/random.h"
#include "kits/tactical/tactical_fighter.h"
#include "kits/tactical/tactical_hit_box.h"
#include "render/mesh_renderer.h"

namespace sf {

namespace {

bool isUnder(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// `dir` turned by up to `degrees` about two axes across it.
Vec3 scatter(Vec3 dir, float degrees) {
    if (degrees <= 0) return dir;
    // The cross product with the y axis nearly vanishes for an almost vertical direction and could
    // not be normalised, so the x axis stands in there.
    const Vec3 side = std::abs(dir.y) > 0.99f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
    const Vec3 up = glm::cross(dir, side);
    const float k = 3.14159265f / 180.0f;
    const float a = random().range(-degrees, degrees) * k;
    const float b = random().range(-degrees, degrees) * k;
    // The tangent turns an angle into a sideways offset at unit distance: 3 degrees shifts the
    // direction by at most about 0.052 along each axis.
    return glm::normalize(dir + side * std::tan(a) + up * std::tan(b));
}

}  // namespace

void TacticalGun::awake() {
    if (!audioSource) {
        audioSource = getComponent<AudioSource>();
        if (!audioSource) audioSource = gameObject().getComponentInParent<AudioSource>();
    }
    if (muzzleFlash) muzzleFlash->setEnabled(false);
}

GameObject& TacticalGun::shooter() const {
    if (auto* f = gameObject().getComponentInParent<TacticalFighter>()) return f->gameObject();
    GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    return *root;
}

Vec3 TacticalGun::origin() const {
    if (muzzle) return muzzle->transform().position();
    if (auto* f = gameObject().getComponentInParent<TacticalFighter>()) return f->eyePosition();
    return transform().position();
}

bool TacticalGun::ready() const { return engine().time().time >= nextShot_; }

bool TacticalGun::fireAt(Vec3 point) {
    if (!ready()) return false;
    const double now = engine().time().time;
    shoot(point);
    if (++inBurst_ >= burstLength) {
        inBurst_ = 0;
        nextShot_ = now + burstPause;
    } else {
        nextShot_ = now + fireRate;
    }
    return true;
}

void TacticalGun::shoot(Vec3 point) {
    ++shotsFired;
    // Cleared first, so a miss leaves no stale object behind.
    lastHit_.reset();
    GameObject& me = shooter();
    const Vec3 from = origin();
    const Vec3 to = point - from;
    // A point on top of the muzzle gives no direction. The ray is skipped, yet the shot still
    // counts, flashes and sounds.
    if (glm::length(to) > 1e-4f) {
        const Vec3 dir = scatter(glm::normalize(to), spread);
        for (const RaycastHit& h : physics().raycastAll(from, dir, range, static_cast<uint32_t>(hitMask))) {
            // The ray may start inside the shooter's own colliders, which must not stop it.
            if (isUnder(h.gameObject(), me)) continue;
            lastHit_ = &h.gameObject();
            if (h.rigidbody && !h.rigidbody->isKinematic)
                h.rigidbody->addForceAtPosition(dir * force, h.point, ForceMode::Impulse);
            if (auto* box = h.gameObject().getComponent<TacticalHitBox>()) {
                if (friendlyFire) box->hit(damage, &me, h.point, dir);
            } else {
                // The shot refers to `h` in place, so a listener must copy what it wants to keep
                // after the call.
                anyShotHit.notify(TacticalShot{*this, &me, h, dir, damage});
            }
            // Stopping here relies on raycastAll listing the nearest hit first.
            break;
        }
    }
    if (muzzleFlash) {
        muzzleFlash->setEnabled(true);
        flashUntil_ = engine().time().time + flashTime;
    }
    if (audioSource && fireSound) audioSource->playOneShot(*fireSound);
}

void TacticalGun::lateUpdate() {
    if (muzzleFlash && flashUntil_ >= 0 && engine().time().time >= flashUntil_) {
        muzzleFlash->setEnabled(false);
        // A negative time means no flash is waiting to end.
        flashUntil_ = -1;
    }
}

void TacticalGun::bind(Binder<TacticalGun>& b) {
    b.field("damage", &TacticalGun::damage);
    b.field("fireRate", &TacticalGun::fireRate);
    b.field("burstLength", &TacticalGun::burstLength);
    b.field("burstPause", &TacticalGun::burstPause);
    b.field("range", &TacticalGun::range);
    b.field("spread", &TacticalGun::spread);
    b.field("force", &TacticalGun::force);
    b.field("hitMask", &TacticalGun::hitMask);
    b.field("flashTime", &TacticalGun::flashTime);
    b.field("friendlyFire", &TacticalGun::friendlyFire);
    b.field("muzzle", &TacticalGun::muzzle);
    b.field("muzzleFlash", &TacticalGun::muzzleFlash);
    b.field("fireSound", &TacticalGun::fireSound);
    b.field("audioSource", &TacticalGun::audioSource);
    b.field("shotsFired", &TacticalGun::shotsFired);
}

}  // namespace sf
