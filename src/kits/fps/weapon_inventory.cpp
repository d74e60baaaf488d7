/*
 * Keeps one weapon active at a time and moves between entries, at once through select() or after a
 * delay through the SelectWeapon routine. Both raise the switch serial, which is how a waiting
 * routine learns that it has been overtaken. Deactivation in the middle of a switch is remembered
 * and completed on the next enable.
 */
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
    ++switchSerial_;  // a switch still waiting is overtaken
    switching = false;
    switchingTo = -1;
    for (auto& w : weapons)
        if (w && w.get() != chosen) w->gameObject().setActive(false);
    chosen->gameObject().setActive(true);
    selected = index;
    // Listeners run last, so they find `selected` updated and the weapon already active.
    selectedWeapon.notify(*this, *chosen);
    return true;
}

Routine WeaponInventory::SelectWeapon(int index) {
    if (!weaponAt(index)) {
        log().write("WeaponInventory: no weapon at entry " + std::to_string(index));
        co_return;
    }
    // During a switch even the entry still marked as selected is accepted, because its weapon has
    // already been put away.
    if (index == selected && !switching) co_return;  // already in hand
    const int serial = ++switchSerial_;
    switching = true;
    switchingTo = index;
    if (FpsWeapon* old = weaponAt(selected)) old->gameObject().setActive(false);
    co_await waitSeconds(switchTime);
    // If a second switch starts during the wait, the serial goes from 1 to 2; the first routine
    // wakes holding 1 and leaves the drawing to the second.
    if (serial != switchSerial_) co_return;  // a later switch took over
    select(index);
}

void WeaponInventory::CollectAndSelect(int index) {
    FpsWeapon* w = weaponAt(index);
    if (!w) {
        log().write("WeaponInventory: no weapon at entry " + std::to_string(index) + " to collect");
        return;
    }
    w->owned = true;
    w->droppable = true;
    switchTo(index);
}

void WeaponInventory::onDisable() {
    // The switch routine dies with the deactivation: the weapon it was going to is drawn on return.
    if (!switching) return;
    // The target becomes the selection now, so onEnable() can draw it without the lost routine.
    switching = false;
    selected = switchingTo;
    switchingTo = -1;
    redraw_ = true;
}

void WeaponInventory::onEnable() {
    if (!redraw_) return;
    redraw_ = false;
    select(selected);
}

void WeaponInventory::start() {
    // A stored 2 with an offset of 1 asks for entry 3. If that is empty, entry 1 is tried, then
    // the first entry that holds a weapon.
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
    b.field("switchTime", &WeaponInventory::switchTime);
    b.field("switching", &WeaponInventory::switching);
    b.field("switchingTo", &WeaponInventory::switchingTo);
    b.field("dropOnDeath", &WeaponInventory::dropOnDeath);
    b.method("select", &WeaponInventory::select);
    b.method("SelectWeapon", &WeaponInventory::SelectWeapon);
    b.method("CollectAndSelect", &WeaponInventory::CollectAndSelect);
}

}  // namespace sf
