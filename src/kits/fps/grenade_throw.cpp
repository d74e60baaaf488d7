#include "kits/fps/grenade_throw.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "kits/fps/fps_player.h"

namespace sf {

void GrenadeThrow::update() {
    if (input().wasPressed(Action::Grenade)) Throw();
}

bool GrenadeThrow::ready() const {
    const Time& t = engine().time();
    if (t.timeScale <= 0) return false;  // paused or stopped: no throws behind a dialog
    if (t.time - lastThrow_ < cooldown) return false;
    if (const FpsPlayer* p = gameObject().getComponentInParent<FpsPlayer>(); p && p->dead) return false;
    return true;
}

bool GrenadeThrow::Throw() {
    if (!ready()) return false;
    for (const auto& gate : gates)
        if (gate && !gate(*this)) return false;
    lastThrow_ = engine().time().time;
    ++thrown;
    if (grenadeTemplate) {
        const Transform& from = throwPoint ? throwPoint->transform() : transform();
        engine().instantiate(*grenadeTemplate, from.position(), from.rotation());
    }
    onThrown.notify(*this);
    anyThrown.notify(*this);
    return true;
}

void GrenadeThrow::bind(Binder<GrenadeThrow>& b) {
    b.field("grenadeTemplate", &GrenadeThrow::grenadeTemplate);
    b.field("throwPoint", &GrenadeThrow::throwPoint);
    b.field("cooldown", &GrenadeThrow::cooldown);
    b.field("thrown", &GrenadeThrow::thrown);
    b.method("Throw", &GrenadeThrow::Throw);
}

}  // namespace sf
