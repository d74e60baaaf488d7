#pragma once
// The level play's rules inside the kit's player and grenade throw: the health bar follows each
// damage, a death loses the level (outside team deathmatch), and a throw needs and spends a grenade.
namespace game {
// Attaches the rules to the kit's hooks; once per process.
void attachPlayerRules();
}  // namespace game
