#pragma once
// One weapon of the player's inventory. Firing comes with the weapons themselves; for now a weapon
// is its slot, its ammunition and whether it is the one in hand.
#include <string>

#include "engine/behaviour.h"

namespace sf {

class FpsWeapon : public Behaviour {
public:
    std::string weaponName;
    int maxAmmo = 0;
    int ammo = 0;

    static void bind(Binder<FpsWeapon>& b);
};

}  // namespace sf
