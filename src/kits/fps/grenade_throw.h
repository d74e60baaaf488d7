#pragma once
// The grenade throw control: the grenade control (or a bound button) throws one grenade when the
// control is ready. The game decides whether the player has a grenade to throw and what a throw
// costs, through the gates and listeners below.
#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/content.h"
#include "kits/fps/listeners.h"

namespace sf {

class GrenadeThrow : public Behaviour {
public:
    // Thrown grenade: created at `throwPoint` facing its way and sent off along it.
    const Template* grenadeTemplate = nullptr;
    Ref<GameObject> throwPoint;
    float throwSpeed = 14;  // metres per second along the throw point's facing
    float upSpeed = 3;      // added upward, for an arc
    // Seconds of game time after a throw before the next one.
    float cooldown = 1.0f;
    int thrown = 0;  // throws made in this scene

    // Every gate must agree before a throw (the game: a grenade left to throw).
    static inline std::vector<std::function<bool(const GrenadeThrow&)>> gates;
    // After each throw has started.
    static inline Listeners<GrenadeThrow&> anyThrown;
    Listeners<GrenadeThrow&> onThrown;

    void update() override;
    // A throw if the control is ready and every gate agrees; true when one was thrown.
    bool Throw();
    // The control's own conditions: game time running, cooldown over, a living player (if any).
    bool ready() const;

    static void bind(Binder<GrenadeThrow>& b);

private:
    double lastThrow_ = -1e9;
};

}  // namespace sf
