#pragma once
// The in-level weapon panel: opening it freezes the level and offers the guns owned so far;
// choosing one puts it in the player's hands, closing it without a choice changes nothing.
#include <vector>

#include "game/platform/engine.h"
#include "game/platform/fps.h"

namespace game {

class GamePlayGunSelection : public Behaviour {
public:
    static constexpr int kGuns = 10;

    Ref<GameObject> gunselectionpanel;
    Ref<WeaponInventory> weaponInventory;
    // The panel's button of gun 0 to 9, by gun number.
    std::vector<Ref<GameObject>> guns;

    void Gunselection();
    // `index` is the inventory's weapon number (gun k is weapon k + 1).
    void SelectWeapon(int index);
    void FalseGunselection();
    // Shows the buttons of the owned guns: gun 0 always, gun k when "g" + k reads exactly 1.
    void UnlockGuns();

    static void bind(Binder<GamePlayGunSelection>& b);

private:
    void showCrosshair(bool on);
};

}  // namespace game
