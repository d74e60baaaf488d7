/*
 * Gives the player a weapon on touch, plays the pickup's sound and effect, and removes the pickup
 * after a delay.
 */
#include "game/combat/selected_weapon_pickup.h"

#include "game/platform/fps.h"
#include "game/play/game_manager.h"

namespace game {

void SelectedWeaponPickup::onTriggerEnter(GameObject& other) {
    if (other.compareTag("Player")) PickWeapon();
}

void SelectedWeaponPickup::PickWeapon() {
    // Without a game manager or player weapon only this step is skipped; the sound, effect and
    // removal still follow.
    if (GameManager::instance && GameManager::instance->playerweapon)
        GameManager::instance->playerweapon->CollectAndSelect(weaponNumber);
    if (pickupSound)
        if (auto* source = getComponent<AudioSource>()) source->playOneShot(*pickupSound);
    if (pickupEffect) engine().instantiate(*pickupEffect, transform().position(), transform().rotation());
    // The sound plays from the pickup's own source, so removing it at once would cut the sound
    // off.
    engine().destroy(gameObject(), kRemoveDelay);
}

void SelectedWeaponPickup::bind(Binder<SelectedWeaponPickup>& b) {
    b.field("weaponNumber", &SelectedWeaponPickup::weaponNumber);
    b.field("pickupSound", &SelectedWeaponPickup::pickupSound);
    b.field("pickupEffect", &SelectedWeaponPickup::pickupEffect);
    b.method("PickWeapon", &SelectedWeaponPickup::PickWeapon);
}

}  // namespace game
