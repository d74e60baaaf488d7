/*
 * Makes the first-person kit usable by the engine: one function enters its components in the type
 * registry and installs the gameplay hooks, the other turns off collisions between fighters in a
 * physics world. Neither calls the other, so a program that wants both effects has to call both.
 * The string given with each type is the name it is registered under.
 */
#include "kits/fps/register_types.h"

#include "engine/engine.h"
#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/bullet_mark.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fighter_tuning.h"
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
#include "kits/fps/shot.h"
#include "physics/physics_world.h"
#include "kits/fps/waypoint_group.h"
#include "kits/fps/weapon_inventory.h"
#include "services/damage_indicator.h"

namespace sf {

void registerFpsKitTypes(TypeRegistry& r) {
    r.add<FpsPlayer, Behaviour>("FpsPlayer");
    r.add<FpsInput, Behaviour>("FpsInput");
    r.add<FpsMovement, Behaviour>("FpsMovement");
    r.add<FpsLook, Behaviour>("FpsLook");
    r.add<FpsWeapon, Behaviour>("FpsWeapon");
    r.add<WeaponInventory, Behaviour>("WeaponInventory");
    r.add<GrenadeThrow, Behaviour>("GrenadeThrow");
    r.add<Grenade, Behaviour>("Grenade");
    r.add<CharacterDamageReceiver, Behaviour>("CharacterDamageReceiver");
    r.add<BodyPartDamageReceiver, Behaviour>("BodyPartDamageReceiver");
    r.add<LeanDamageReceiver, Behaviour>("LeanDamageReceiver");
    r.add<FallingObject, Behaviour>("FallingObject");
    r.add<BreakableObject, Behaviour>("BreakableObject");
    r.add<ExplosiveObject, Behaviour>("ExplosiveObject");
    r.add<MineObject, Behaviour>("MineObject");
    r.add<ImpactEffects, Behaviour>("ImpactEffects");
    r.add<TracerRound, Behaviour>("TracerRound");
    r.add<ObjectPool, Behaviour>("ObjectPool");
    r.add<BulletMark, Behaviour>("BulletMark");
    r.add<StuckArrow, Behaviour>("StuckArrow");
    r.add<WaypointGroup, Behaviour>("WaypointGroup");
    r.add<FpsEnemyAI, Behaviour>("FpsEnemyAI");
    r.add<FighterTuning, Behaviour>("FighterTuning");
    // The damage indicator is drawn by the HUD of the scenes the kit's fighters shoot into.
    registerDamageIndicatorTypes(r);
    // Part of registration so that the hooks are in place before the tactical kit registers: that
    // kit saves the damage hook it finds and passes on to it targets that are not its own.
    installFpsGameplayHooks();
}

// The loops visit 13-13, 13-23, 23-13 and 23-23, so each fighter layer is cut off from itself as
// well as from the other. Pairs with a layer outside these two keep their setting.
void setUpFpsCollisionMatrix(PhysicsWorld& world) {
    for (int a : {layers::kFighters, layers::kFighterParts})
        for (int b : {layers::kFighters, layers::kFighterParts}) world.setLayersCollide(a, b, false);
}

}  // namespace sf
