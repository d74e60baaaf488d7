#pragma once
// What the game uses of the first-person shooter kit: the player controller, movement and look,
// the weapon inventory and its weapons, shots, the grenade, the enemy AI, the damage receivers of
// fighters, body parts, lean and props, impact effects and the object pool, with the hooks through
// which the game adds its rules.
#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/bullet_mark.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fighter_weapon.h"
#include "kits/fps/fps_enemy_ai.h"
#include "kits/fps/fps_input.h"
#include "kits/fps/fps_look.h"
#include "kits/fps/fps_movement.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/grenade_throw.h"
#include "kits/fps/impact_effects.h"
#include "kits/fps/lean_damage_receiver.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/player_shot.h"
#include "kits/fps/props.h"
#include "kits/fps/shot.h"
#include "kits/fps/stuck_arrow.h"
#include "kits/fps/waypoint_group.h"
#include "kits/fps/weapon_inventory.h"

namespace game {
using sf::CharacterDamageReceiver;
using sf::CharacterHit;
using sf::findPlayer;
using sf::FpsInput;
using sf::FpsPlayer;
using sf::FpsWeapon;
using sf::GrenadeThrow;
using sf::isBodyTag;
using sf::PlayerDamage;
using sf::PlayerShotHooks;
using sf::Shot;
using sf::WeaponInventory;
namespace layers = sf::layers;
}  // namespace game
