#include "kits/fps/register_types.h"

#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/grenade_throw.h"
#include "kits/fps/weapon_inventory.h"

namespace sf {

void registerFpsKitTypes(TypeRegistry& r) {
    r.add<FpsPlayer>("FpsPlayer", "Behaviour");
    r.add<FpsWeapon>("FpsWeapon", "Behaviour");
    r.add<WeaponInventory>("WeaponInventory", "Behaviour");
    r.add<GrenadeThrow>("GrenadeThrow", "Behaviour");
    r.add<CharacterDamageReceiver>("CharacterDamageReceiver", "Behaviour");
    installFpsGameplayHooks();
}

}  // namespace sf
