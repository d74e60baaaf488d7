#include "game/play/pickup.h"

namespace game {

void Pickup::onTriggerEnter(GameObject& other) {
    if (!other.compareTag("Player") || pick) return;
    grant();
    if (auto* own = getComponent<AudioSource>(); own && pickupSound) own->playOneShot(*pickupSound);
    if (pickupEffect) engine().instantiate(*pickupEffect, transform().position(), transform().rotation());
    engine().destroy(gameObject(), kRemoveDelay);
    pick = true;  // a second touch before it is gone takes nothing
}

}  // namespace game
