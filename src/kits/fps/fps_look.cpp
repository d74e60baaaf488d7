/*
 * Turns look input into two separate rotations: yaw on this object and pitch on a pivot found
 * through the view field or the player above. The pitch is read back from the pivot on each turn,
 * not stored, so a rotation set elsewhere is respected.
 */
#include "kits/fps/fps_look.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input.h"
#include "kits/fps/fps_player.h"

namespace sf {

void FpsLook::start() {
    if (!view)
        if (auto* p = gameObject().getComponentInParent<FpsPlayer>()) view = p->viewPivot();
}

GameObject* FpsLook::pivot() const {
    if (view) return view.get();
    if (auto* p = gameObject().getComponentInParent<FpsPlayer>()) return p->viewPivot();
    return nullptr;
}

float FpsLook::pitch() const {
    const GameObject* p = pivot();
    if (!p) return 0;
    float x = p->transform().localEulerAngles().x;
    // Brings Euler angles into -180..180: 350 becomes -10, which is returned as 10 degrees up.
    if (x > 180) x -= 360;
    return -x;  // turning about +x looks down
}

void FpsLook::turn(float yaw, float pitchDelta) {
    transform().rotate({0, yaw, 0});
    if (GameObject* p = pivot()) {
        const float wanted = std::clamp(pitch() + pitchDelta, minPitch, maxPitch);
        // Writes the whole local rotation, so any yaw or roll on the pivot is cleared.
        p->transform().setLocalRotation(eulerToQuat({-wanted, 0, 0}));
    }
}

void FpsLook::update() {
    // The delta is taken even when unused, so a look made behind a dialog does not jump in later.
    const Vec2 d = input().takeLook();
    const Vec2 steady = input().takeSteadyLook();
    const FpsPlayer* player = gameObject().getComponentInParent<FpsPlayer>();
    if (engine().time().timeScale <= 0 || (player && player->dead)) return;
    if (d.x == 0 && d.y == 0 && steady.x == 0 && steady.y == 0) return;
    // The steady look is added as it is, untouched by sensitivity and invertY.
    turn(d.x * sensitivity + steady.x, (invertY ? -d.y : d.y) * sensitivity + steady.y);
}

void FpsLook::bind(Binder<FpsLook>& b) {
    b.field("sensitivity", &FpsLook::sensitivity);
    b.field("minPitch", &FpsLook::minPitch);
    b.field("maxPitch", &FpsLook::maxPitch);
    b.field("invertY", &FpsLook::invertY);
    b.field("view", &FpsLook::view);
}

}  // namespace sf
