#pragma once
// What the game uses of the first-person shooter kit: the player controller, the weapon inventory
// and its weapons, the grenade throw control and the fighters' damage receiver, with the hooks
// through which the game adds its rules.
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/grenade_throw.h"
#include "kits/fps/weapon_inventory.h"

namespace game {
using sf::CharacterDamageReceiver;
using sf::CharacterHit;
using sf::findPlayer;
using sf::FpsPlayer;
using sf::FpsWeapon;
using sf::GrenadeThrow;
using sf::PlayerDamage;
using sf::WeaponInventory;
}  // namespace game
