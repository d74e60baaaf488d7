/*
 * Registers the combat behaviours under their names, then connects the combat rules to the two
 * fighter kits and the explosive barrels to the player's shots. The types come first, and the
 * hooks then add what happens at hits and deaths.
 */
#include "game/combat/destroy_blast_enemies.h"
#include "game/combat/enemt_hit_effects.h"
#include "game/combat/enemy_dead_effect.h"
#include "game/combat/enemy_health_manager.h"
#include "game/combat/enemy_wrapper_script.h"
#include "game/combat/explosive_object_edited.h"
#include "game/combat/floating_text.h"
#include "game/combat/fps_fighter_rules.h"
#include "game/combat/headshooteffect.h"
#include "game/combat/kill_report.h"
#include "game/combat/npc_attack.h"
#include "game/combat/selected_weapon_pickup.h"
#include "game/combat/tactical_fighter_rules.h"
#include "game/combat/thrown_pieces.h"
#include "game/platform/fps.h"
#include "game/register_game_types.h"

namespace sf {

void registerCombatTypes(TypeRegistry& r) {
    // The name is given apart from the C++ type, so renaming a class doesn't change the name it is
    // registered under.
    r.add<game::EnemtHitEffects, Behaviour>("EnemtHitEffects");
    r.add<game::EnemyWrapperScript, Behaviour>("EnemyWrapperScript");
    r.add<game::EnemyHealthManager, Behaviour>("EnemyHealthManager");
    r.add<game::ThrownPieces, Behaviour>("ThrownPieces");
    r.add<game::EnemyDeadEffect, Behaviour>("EnemyDeadEffect");
    r.add<game::DestroyBlastEnemies, Behaviour>("DestroyBlastEnemies");
    r.add<game::FloatingText, Behaviour>("FloatingText");
    r.add<game::Headshooteffect, Behaviour>("Headshooteffect");
    r.add<game::NPCAttack, Behaviour>("NPCAttack");
    r.add<game::ExplosiveObjectEdited, Behaviour>("ExplosiveObjectEdited");
    r.add<game::SelectedWeaponPickup, Behaviour>("SelectedWeaponPickup");
    // This one needs the registry because it also adds operations to the receiver's type; the
    // tactical rules only add handlers to static hooks.
    game::attachFpsFighterRules(r);
    game::attachTacticalFighterRules();
    // Only the player's shots reach the barrels: the kit hands them over for props it doesn't know.
    PlayerShotHooks::propHandOver.add([](GameObject& struck, float damage) {
        // A struck prop without this component is ignored here.
        if (auto* barrel = struck.getComponent<game::ExplosiveObjectEdited>()) barrel->ApplyDamage(damage);
    });
}

}  // namespace sf
