/*
 * Runs a weapon from control to hit. update() reads the controls and auto-fire, Fire() checks
 * canFire(), spends a round and calls shootOnce() per pellet, and shootOnce() casts a ray and
 * hands a Shot to deliverPlayerShot(). Reload() starts a routine that fills the magazine after a
 * wait, and a serial number tells a current reload from an outdated one. Listeners may destroy the
 * weapon, so a Ref to it is checked before its members are used again.
 */
#include "kits/fps/fps_weapon.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_source.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/grenade_throw.h"
#include "kits/fps/gun_table.h"
#include "kits/fps/impact_effects.h"
#include "kits/fps/player_shot.h"
#include "kits/fps/weapon_inventory.h"
#include "physics/physics_world.h"
#include "render/animator.h"

namespace sf {

namespace {

// The first hit along the ray that is not part of the player.
std::optional<RaycastHit> firstHit(Vec3 origin, Vec3 dir, float range, uint32_t mask, const GameObject* self) {
    if (!hasPhysics()) return std::nullopt;
    // The player's own colliders are passed over rather than ending the ray, since it starts at or
    // inside the player.
    for (RaycastHit& h : physics().raycastAll(origin, dir, range, mask))
        if (!self || !isWithin(h.gameObject(), *self)) return h;
    return std::nullopt;
}

// A direction within `degrees` of `dir`, drawn from the shared generator.
Vec3 scatter(Vec3 dir, float degrees) {
    if (degrees <= 0) return dir;
    const float t = std::tan(glm::radians(degrees));
    // Near vertical, the cross product with up is almost zero and can't be normalized reliably, so
    // a fixed side is used.
    Vec3 side = std::abs(dir.y) < 0.99f ? glm::normalize(glm::cross(dir, kUp)) : kRight;
    const Vec3 up = glm::cross(side, dir);
    const float a = random().range(0.0f, 6.2831853f);
    // The square root spreads directions evenly over the disc; without it they would crowd the
    // centre. A draw of 0.25 gives half the radius, so a quarter of the shots land in the inner
    // half, which has a quarter of the area.
    const float r = std::sqrt(random().value()) * t;
    return glm::normalize(dir + (side * std::cos(a) + up * std::sin(a)) * r);
}

// Finds the camera by its registered name; null when there is no object, no such type or no such
// component.
Component* cameraOn(GameObject* o) {
    const TypeInfo* cam = registry().find("Camera");
    return o && cam ? detail::findComponent(o, *cam) : nullptr;
}

}  // namespace

void FpsWeapon::awake() {
    if (muzzleFlash) muzzleFlash->setActive(false);  // shown only for a moment after each shot
    if (preset.empty()) return;
    if (auto g = gunStats(preset)) applyStats(*g);
    else log().write("FpsWeapon " + gameObject().path() + ": no gun \"" + preset + "\" in the gun table");
}

void FpsWeapon::applyStats(const GunStats& g) {
    // A name already set wins over the table's.
    if (weaponName.empty()) weaponName = std::string(g.name);
    fireRate = g.fireRate;
    damage = g.damage;
    range = g.range;
    // The weapon starts with a full magazine; `reserveAmmo` is not part of the table entry and
    // stays as set.
    maxAmmo = ammo = g.magazine;
    reloadTime = g.reloadTime;
    automatic = g.automatic;
    pellets = g.pellets;
    spread = g.spread;
    force = g.force;
    aimFieldOfView = g.aimFieldOfView;
    melee = g.melee;
    throwsGrenade = g.grenade;
}

FpsPlayer* FpsWeapon::player() const { return gameObject().getComponentInParent<FpsPlayer>(); }

void FpsWeapon::onDisable() {
    // Put away mid-reload: the reload is lost, the magazine as it was.
    reloading = false;
    // Outdates a reload still waiting: reloadRoutine() gives up once its number is no longer the
    // current one.
    ++reloadSerial_;
    // Restores the camera's field of view, which another weapon would otherwise record as its
    // normal one.
    setAiming(false);
    if (muzzleFlash) muzzleFlash->setActive(false);
    if (auto* a = getComponent<Animator>()) a->play();  // back out at rest, not mid-reload
}

bool FpsWeapon::canFire() const {
    if (!isActiveAndEnabled() || reloading) return false;
    // Needed here as well as in update(), because auto-fire calls Fire() before update() checks
    // for a pause.
    if (engine().time().timeScale <= 0) return false;  // nothing leaves behind a dialog or a pause
    if (const FpsPlayer* p = player(); p && p->dead) return false;
    if (const auto* inv = gameObject().getComponentInParent<WeaponInventory>(); inv && inv->switching) return false;
    return engine().time().time >= nextShot_;
}

bool FpsWeapon::Fire() {
    Ref<FpsWeapon> self(this);
    fireRequested.notify(*this);
    // Asked only after the listeners ran, so whatever they changed counts for this shot.
    if (!self || !canFire()) return false;
    if (throwsGrenade) {
        const FpsPlayer* p = player();
        GrenadeThrow* g = p ? p->gameObject().getComponentInChildren<GrenadeThrow>() : nullptr;
        // A refused throw doesn't start the fire interval. A grenade also bypasses the magazine,
        // `shotsFired` and the fired listeners.
        if (!g || !g->Throw()) return false;
        nextShot_ = engine().time().time + fireRate;
        return true;
    }
    if (maxAmmo > 0 && ammo <= 0) {
        if (emptySound)
            if (auto* src = gameObject().getComponentInParent<AudioSource>()) src->playOneShot(*emptySound);
        if (autoReload) Reload();
        return false;
    }
    // One round pays for all pellets: with 5 rounds and 8 pellets, 4 rounds remain after eight
    // rays.
    if (maxAmmo > 0) --ammo;
    nextShot_ = engine().time().time + fireRate;
    ++shotsFired;
    // The receiver of a shot gets the weapon with it and can change `damage`. Every pellet uses
    // this saved value, so a change made by one doesn't raise the next, and it is put back after
    // the last unless `keepHeadDamage` is set.
    const int base = damage;
    for (int i = 0; i < std::max(1, pellets); ++i) {
        shootOnce(base);
        if (!self) return true;
    }
    if (!keepHeadDamage) damage = base;
    if (fireSound)
        if (auto* src = gameObject().getComponentInParent<AudioSource>()) src->playOneShot(*fireSound);
    if (muzzleFlash) {
        muzzleFlash->setActive(true);
        flashUntil_ = engine().time().time + flashTime;
    }
    if (auto* a = getComponent<Animator>()) a->play("Shoot");  // the kick in the hands
    fired.notify(*this);
    if (!self) return true;
    anyFired.notify(*this);
    if (self && maxAmmo > 0 && ammo <= 0 && autoReload) Reload();
    return true;
}

void FpsWeapon::shootOnce(int amount) {
    FpsPlayer* p = player();
    GameObject* pivot = p ? p->viewPivot() : nullptr;
    // The ray starts at the view, so hits follow the centre of the screen; only the tracer starts
    // at the muzzle.
    const Transform& from = pivot ? pivot->transform() : transform();
    const Vec3 origin = from.position();
    const Vec3 dir = scatter(from.forward(), spread);
    GameObject* shooter = p ? &p->gameObject() : &gameObject();
    ImpactEffects* fx = p ? p->impactEffects() : nullptr;
    // Drawn before the ray is cast, so a miss leaves a tracer too.
    if (fx && !melee) fx->tracer(dir, muzzle ? muzzle->transform().position() : transform().position(), 0, 0, true);

    auto hit = firstHit(origin, dir, range, static_cast<uint32_t>(bulletMask), shooter);
    if (!hit) return;
    // The impact effect may destroy the collider; the Ref then turns null and the shot ends there.
    Ref<Collider> collider(hit->collider);
    if (fx) fx->impactEffect(hit->collider, hit->point, false, melee, hit->normal);
    if (!collider) return;
    if (Rigidbody* rb = hit->rigidbody; rb && !rb->isKinematic)
        rb->addForceAtPosition(dir * force, hit->point, ForceMode::Impulse);
    Shot shot;
    shot.hit = playerHit(static_cast<float>(amount), shooter, hit->point);
    shot.hit.direction = dir;
    shot.point = hit->point;
    shot.normal = hit->normal;
    shot.collider = hit->collider;
    shot.weapon = this;
    deliverPlayerShot(shot, collider->gameObject());
}

bool FpsWeapon::Reload() {
    if (reloading || maxAmmo <= 0 || ammo >= maxAmmo || reserveAmmo == 0 || !isActiveAndEnabled()) return false;
    if (const FpsPlayer* p = player(); p && p->dead) return false;
    // Set before the listeners run, so a Fire() or Reload() from one of them is refused.
    reloading = true;
    if (auto* a = getComponent<Animator>()) a->play("Reload", reloadTime);
    Ref<FpsWeapon> self(this);
    if (reloadSound)
        if (auto* src = gameObject().getComponentInParent<AudioSource>()) src->playOneShot(*reloadSound);
    reloadStarted.notify(*this);
    if (!self) return true;
    anyReloadStarted.notify(*this);
    // A listener may have put the weapon away, and onDisable() then cleared `reloading`; no
    // routine starts in that case.
    if (self && reloading) startRoutine(reloadRoutine(++reloadSerial_));
    return true;
}

Routine FpsWeapon::reloadRoutine(int serial) {
    co_await waitSeconds(reloadTime);
    if (serial != reloadSerial_ || !reloading) co_return;
    // Counted after the wait. With 12 of 30 rounds and 10 in reserve, 18 are wanted and 10 taken,
    // leaving 22 and 0. A negative reserve gives all 18 and stays negative.
    const int wanted = maxAmmo - ammo;
    const int taken = reserveAmmo < 0 ? wanted : std::min(wanted, reserveAmmo);
    ammo += taken;
    if (reserveAmmo > 0) reserveAmmo -= taken;
    reloading = false;
    reloaded.notify(*this);
}

bool FpsWeapon::autoFireTarget() const {
    const FpsPlayer* p = player();
    const Vec3 origin = (p ? p->transform().position() : transform().position()) + Vec3(0, 0.8f, 0);
    const GameObject* self = p ? &p->gameObject() : nullptr;
    // No spread is applied, and only the first object met counts, so a wall in front of a fighter
    // gives false.
    auto hit = firstHit(origin, transform().forward(), range, static_cast<uint32_t>(bulletMask), self);
    if (!hit) return false;
    // The tag that counts is the one of the object carrying the physical body, where there is one.
    const GameObject& tagged = hit->rigidbody ? hit->rigidbody->gameObject() : hit->gameObject();
    return isBodyTag(tagged.tag());
}

void FpsWeapon::setAiming(bool on) {
    // update() calls this every frame, so the normal field of view must be read only on a change.
    // With 60 normally and 30 aiming, a second read would store 30 and the view would stay narrow.
    if (aiming == on) return;
    aiming = on;
    const FpsPlayer* p = player();
    Component* cam = cameraOn(p ? p->viewPivot() : nullptr);
    const FieldInfo* fov = cam ? cam->type().field("fieldOfView") : nullptr;
    // `aiming` has already changed by now, so it holds even for a weapon that leaves the camera
    // alone.
    if (!fov || !fov->get || !fov->set || aimFieldOfView <= 0) return;
    if (on) {
        const Value current = fov->get(*cam);
        if (auto* f = std::get_if<float>(&current)) baseFieldOfView_ = *f;
        fov->set(*cam, Value(aimFieldOfView));
    } else if (baseFieldOfView_ > 0) {
        fov->set(*cam, Value(baseFieldOfView_));
    }
}

void FpsWeapon::update() {
    // Auto-fire comes first in the frame, and is looked at even while game time stands still.
    if (autoFireEnabled && autoFireEnabled() && autoFireTarget()) {
        Ref<FpsWeapon> self(this);
        Fire();
        // The shot's listeners may have destroyed the weapon or put it away.
        if (!self || !isActiveAndEnabled()) return;
    }
    if (muzzleFlash && flashUntil_ >= 0 && engine().time().time >= flashUntil_) {
        muzzleFlash->setActive(false);
        flashUntil_ = -1;
    }
    if (engine().time().timeScale <= 0) return;
    const FpsPlayer* p = player();
    if (p && p->dead) {
        setAiming(false);
        return;
    }
    const InputState& in = input();
    // Comes before the fire control: when both are pressed in one frame, the reload starts and
    // blocks the shot.
    if (in.wasPressed(Action::Reload)) Reload();
    setAiming(in.isHeld(Action::Aim));
    if (automatic ? in.isHeld(Action::Fire) : in.wasPressed(Action::Fire)) Fire();
}

// The shot, flash and reload bookkeeping in the private members is not exposed.
void FpsWeapon::bind(Binder<FpsWeapon>& b) {
    using W = FpsWeapon;
    b.field("weaponName", &W::weaponName);
    b.field("preset", &W::preset);
    b.field("maxAmmo", &W::maxAmmo);
    b.field("ammo", &W::ammo);
    b.field("reserveAmmo", &W::reserveAmmo);
    b.field("fireRate", &W::fireRate);
    b.field("damage", &W::damage);
    b.field("range", &W::range);
    b.field("bulletMask", &W::bulletMask);
    b.field("automatic", &W::automatic);
    b.field("pellets", &W::pellets);
    b.field("spread", &W::spread);
    b.field("force", &W::force);
    b.field("reloadTime", &W::reloadTime);
    b.field("reloading", &W::reloading);
    b.field("autoReload", &W::autoReload);
    b.field("melee", &W::melee);
    b.field("throwsGrenade", &W::throwsGrenade);
    b.field("aimFieldOfView", &W::aimFieldOfView);
    b.field("aiming", &W::aiming);
    b.field("keepHeadDamage", &W::keepHeadDamage);
    b.field("owned", &W::owned);
    b.field("droppable", &W::droppable);
    b.field("fireSound", &W::fireSound);
    b.field("emptySound", &W::emptySound);
    b.field("reloadSound", &W::reloadSound);
    b.field("muzzleFlash", &W::muzzleFlash);
    b.field("flashTime", &W::flashTime);
    b.field("muzzle", &W::muzzle);
    b.field("shotsFired", &W::shotsFired);
    b.method("Fire", &W::Fire);
    b.method("Reload", &W::Reload);
}

}  // namespace sf
