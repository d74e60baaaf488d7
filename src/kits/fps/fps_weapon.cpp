#include "kits/fps/fps_weapon.h"

namespace sf {

void FpsWeapon::bind(Binder<FpsWeapon>& b) {
    b.field("weaponName", &FpsWeapon::weaponName);
    b.field("maxAmmo", &FpsWeapon::maxAmmo);
    b.field("ammo", &FpsWeapon::ammo);
}

}  // namespace sf
