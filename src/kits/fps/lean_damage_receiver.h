#pragma once
// The player's body as it shows when leaning out: hits on it hurt the player.
#include "engine/behaviour.h"

namespace sf {

class FpsPlayer;

class LeanDamageReceiver : public Behaviour {
public:
    // The player hurt; default: the nearest one above this object.
    Ref<FpsPlayer> player;

    void awake() override;
    void ApplyDamage(float amount);

    static void bind(Binder<LeanDamageReceiver>& b);
};

}  // namespace sf
