#pragma once
// The player's weapons in a fixed order; the one in hand is active, the others are put away.
// When the scene starts it takes the weapon that a saved-state key names, so a choice made in a
// menu carries into play. A switch puts the weapon in hand away and draws the new one
// `switchTime` seconds of game time later; nothing fires in between.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/listeners.h"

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
    float switchTime = 0.35f;
    // A switch is under way: the old weapon is put away, the new one not yet drawn.
    bool switching = false;
    int switchingTo = -1;
    // The weapon in hand is dropped when the player dies (the game clears it for a respawn).
    bool dropOnDeath = true;

    // Each weapon put in hand (after a switch or a direct selection).
    Listeners<WeaponInventory&, FpsWeapon&> selectedWeapon;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    // Puts the weapon of entry `index` in hand at once; false (nothing changes) for an empty or
    // missing entry.
    bool select(int index);
    // The switch to entry `index` as the player makes it, over the following frames.
    Routine SelectWeapon(int index);
    // Starts SelectWeapon(index) on this inventory (for callers in C++).
    void switchTo(int index) { startRoutine(SelectWeapon(index)); }
    // Takes weapon `index` (owned from now on) and switches to it.
    void CollectAndSelect(int index);
    FpsWeapon* weaponAt(int index) const;
    FpsWeapon* current() const { return switching ? nullptr : weaponAt(selected); }
    int count() const { return static_cast<int>(weapons.size()); }

    static void bind(Binder<WeaponInventory>& b);

private:
    int switchSerial_ = 0;
    bool redraw_ = false;
};

}  // namespace sf
