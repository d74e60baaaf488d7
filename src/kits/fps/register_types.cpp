#include "kits/fps/register_types.h"

#include "engine/engine.h"
#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/bullet_mark.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_enemy_ai.h"
#include "kits/fps/fps_input.h"
#include "kits/fps/fps_look.h"
#include "kits/fps/fps_movement.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/grenade.h"
#include "kits/fps/grenade_throw.h"
#include "kits/fps/impact_effects.h"
#include "kits/fps/lean_damage_receiver.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/props.h"
#include "kits/fps/stuck_arrow.h"
#include "kits/fps/waypoint_group.h"
#include "kits/fps/weapon_inventory.h"
#include "services/damage_indicator.h"

namespace sf {

void registerFpsKitTypes(TypeRegistry& r) {
    r.add<FpsPlayer>("FpsPlayer", "Behaviour");
    r.add<FpsInput>("FpsInput", "Behaviour");
    r.add<FpsMovement>("FpsMovement", "Behaviour");
    r.add<FpsLook>("FpsLook", "Behaviour");
    r.add<FpsWeapon>("FpsWeapon", "Behaviour");
    r.add<WeaponInventory>("WeaponInventory", "Behaviour");
    r.add<GrenadeThrow>("GrenadeThrow", "Behaviour");
    r.add<Grenade>("Grenade", "Behaviour");
    r.add<CharacterDamageReceiver>("CharacterDamageReceiver", "Behaviour");
    r.add<BodyPartDamageReceiver>("BodyPartDamageReceiver", "Behaviour");
    r.add<LeanDamageReceiver>("LeanDamageReceiver", "Behaviour");
    r.add<FallingObject>("FallingObject", "Behaviour");
    r.add<BreakableObject>("BreakableObject", "Behaviour");
    r.add<ExplosiveObject>("ExplosiveObject", "Behaviour");
    r.add<MineObject>("MineObject", "Behaviour");
    r.add<ImpactEffects>("ImpactEffects", "Behaviour");
    r.add<TracerRound>("TracerRound", "Behaviour");
    r.add<ObjectPool>("ObjectPool", "Behaviour");
    r.add<BulletMark>("BulletMark", "Behaviour");
    r.add<StuckArrow>("StuckArrow", "Behaviour");
    r.add<WaypointGroup>("WaypointGroup", "Behaviour");
    r.add<FpsEnemyAI>("FpsEnemyAI", "Behaviour");
    // The damage indicator is drawn by the HUD of the scenes the kit's fighters shoot into.
    registerDamageIndicatorTypes(r);
    installFpsGameplayHooks();
}

}  // namespace sf
