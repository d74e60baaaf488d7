#include "game/armoury/game_play_gun_selection.h"

#include "game/play/game_manager.h"
#include "game/profile/saved_keys.h"

namespace game {

void GamePlayGunSelection::showCrosshair(bool on) {
    if (GameManager::instance && GameManager::instance->crosshair) GameManager::instance->crosshair->setActive(on);
}

void GamePlayGunSelection::Gunselection() {
    if (gunselectionpanel) gunselectionpanel->setActive(true);
    showCrosshair(false);
    UnlockGuns();
    // The level stands still while the panel is open.
    setTimeScale(0);
}

void GamePlayGunSelection::UnlockGuns() {
    // All buttons are hidden first, so each opening shows just what the store says is owned now.
    for (auto& g : guns)
        if (g) g->setActive(false);
    if (!guns.empty() && guns[0]) guns[0]->setActive(true);
    // Bounded by the list's length as well as kGuns, so a scene with fewer buttons is not read
    // past its end.
    for (int k = 1; k < kGuns && k < static_cast<int>(guns.size()); ++k)
        if (guns[k] && store().getInt(savedKey::gunOwnedKey(k)) == 1) guns[k]->setActive(true);
}

void GamePlayGunSelection::SelectWeapon(int index) {
    // The kit's switch: the weapon in hand is put away and the new one drawn over the next frames.
    if (weaponInventory) weaponInventory->switchTo(index);
    showCrosshair(true);
    if (gunselectionpanel) gunselectionpanel->setActive(false);
    // Time resumes at 1, not at the scale that held before the panel opened.
    setTimeScale(1);
}

void GamePlayGunSelection::FalseGunselection() {
    if (gunselectionpanel) gunselectionpanel->setActive(false);
    showCrosshair(true);
    setTimeScale(1);
}

void GamePlayGunSelection::bind(Binder<GamePlayGunSelection>& b) {
    using G = GamePlayGunSelection;
    b.field("gunselectionpanel", &G::gunselectionpanel).required = true;
    b.field("weaponInventory", &G::weaponInventory).required = true;
    // One button per gun number.
    b.field("guns", &G::guns).minCount = kGuns;
    b.method("Gunselection", &G::Gunselection);
    b.method("SelectWeapon", &G::SelectWeapon);
    b.method("FalseGunselection", &G::FalseGunselection);
    b.method("UnlockGuns", &G::UnlockGuns);
}

}  // namespace game
