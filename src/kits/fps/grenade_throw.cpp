/*
 * Turns a press of the grenade control into a thrown object. Throw() asks ready() and then the
 * gates, starts the cooldown, creates the object with its velocity and tells the listeners. It is
 * bound by name too, so it makes the checks itself.
 */
#include "kits/fps/grenade_throw.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/grenade.h"
#include "physics/rigidbody.h"

namespace sf {

void GrenadeThrow::update() {
    if (input().wasPressed(Action::Grenade)) Throw();
}

bool GrenadeThrow::ready() const {
    const Time& t = engine().time();
    if (t.timeScale <= 0) return false;  // paused or stopped: no throws behind a dialog
    // lastThrow_ starts far in the past, so the first throw is free; with a cooldown of 1, a throw
    // at 10.0 blocks until 11.0.
    if (t.time - lastThrow_ < cooldown) return false;
    if (const FpsPlayer* p = gameObject().getComponentInParent<FpsPlayer>(); p && p->dead) return false;
    return true;
}

bool GrenadeThrow::Throw() {
    if (!ready()) return false;
    for (const auto& gate : gates)
        if (gate && !gate(*this)) return false;
    // A refused throw returns before this and costs no cooldown.
    lastThrow_ = engine().time().time;
    ++thrown;
    if (grenadeTemplate) {
        const Transform& from = throwPoint ? throwPoint->transform() : transform();
        GameObject& g = engine().instantiate(*grenadeTemplate, from.position(), from.rotation());
        // With the default speeds a level throw leaves at 14 forward and 3 up, about 14.3 in all.
        const Vec3 velocity = from.forward() * throwSpeed + kUp * upSpeed;
        if (auto* grenade = g.getComponent<Grenade>()) {
            const FpsPlayer* p = gameObject().getComponentInParent<FpsPlayer>();
            grenade->thrower = p ? &p->gameObject() : &gameObject();
            grenade->launch(velocity);
        } else if (auto* body = g.getComponent<Rigidbody>()) {
            body->setVelocity(velocity);
        }
    }
    onThrown.notify(*this);
    anyThrown.notify(*this);
    return true;
}

void GrenadeThrow::bind(Binder<GrenadeThrow>& b) {
    b.field("grenadeTemplate", &GrenadeThrow::grenadeTemplate);
    b.field("throwPoint", &GrenadeThrow::throwPoint);
    b.field("throwSpeed", &GrenadeThrow::throwSpeed);
    b.field("upSpeed", &GrenadeThrow::upSpeed);
    b.field("cooldown", &GrenadeThrow::cooldown);
    b.field("thrown", &GrenadeThrow::thrown);
    b.method("Throw", &GrenadeThrow::Throw);
}

}  // namespace sf
