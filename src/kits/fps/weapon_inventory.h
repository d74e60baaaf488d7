#pragma once
// The player's weapons in a fixed order; the one in hand is active, the others are put away.
// When the scene starts it takes the weapon that a saved-state key names, so a choice made in a
// menu carries into play.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "kits/fps/fps_weapon.h"

namespace sf {

class WeaponInventory : public Behaviour {
public:
    // Ordered list; an entry may be empty (a slot with no weapon).
    std::vector<Ref<FpsWeapon>> weapons;
    // At start: entry = (int value of this key) + startWeaponOffset. Empty key: entry startWeaponOffset.
    std::string startWeaponKey;
    int startWeaponOffset = 0;
    // The entry in hand, -1 before the first selection.
    int selected = -1;

    void start() override;

    // Puts the weapon of entry `index` in hand; false (nothing changes) for an empty or missing entry.
    bool select(int index);
    FpsWeapon* weaponAt(int index) const;
    int count() const { return static_cast<int>(weapons.size()); }

    static void bind(Binder<WeaponInventory>& b);
};

}  // namespace sf
