#include "kits/fps/weapon_inventory.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"

namespace sf {

FpsWeapon* WeaponInventory::weaponAt(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return weapons[static_cast<size_t>(index)].get();
}

bool WeaponInventory::select(int index) {
    FpsWeapon* chosen = weaponAt(index);
    if (!chosen) return false;
    for (auto& w : weapons)
        if (w && w.get() != chosen) w->gameObject().setActive(false);
    chosen->gameObject().setActive(true);
    selected = index;
    return true;
}

void WeaponInventory::start() {
    int wanted = startWeaponOffset;
    if (!startWeaponKey.empty()) wanted += engine().store().getInt(startWeaponKey);
    if (select(wanted)) return;
    // A stored number with no weapon behind it (an old or edited save): fall back to the first
    // choice rather than leave the player unarmed.
    log().write("WeaponInventory: no weapon at entry " + std::to_string(wanted) + " (\"" + startWeaponKey +
                "\"); taking entry " + std::to_string(startWeaponOffset));
    if (!select(startWeaponOffset)) {
        for (int i = 0; i < count(); ++i)
            if (select(i)) return;
    }
}

void WeaponInventory::bind(Binder<WeaponInventory>& b) {
    b.field("weapons", &WeaponInventory::weapons);
    b.field("startWeaponKey", &WeaponInventory::startWeaponKey);
    b.field("startWeaponOffset", &WeaponInventory::startWeaponOffset);
    b.field("selected", &WeaponInventory::selected);
    b.method("select", &WeaponInventory::select);
}

}  // namespace sf
