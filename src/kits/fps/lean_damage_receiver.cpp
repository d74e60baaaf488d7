/*
 * Passes damage on to a player, looked up among the parents in awake() unless already set; with no
 * player the damage is dropped.
 */
#include "kits/fps/lean_damage_receiver.h"

#include "kits/fps/fps_player.h"

namespace sf {

void LeanDamageReceiver::awake() {
    if (!player) player = gameObject().getComponentInParent<FpsPlayer>();
}

void LeanDamageReceiver::ApplyDamage(float amount) {
    if (player) player->damage(amount, nullptr, false);
}

void LeanDamageReceiver::bind(Binder<LeanDamageReceiver>& b) {
    b.field("player", &LeanDamageReceiver::player);
    b.method("ApplyDamage", &LeanDamageReceiver::ApplyDamage);
}

}  // namespace sf
