#pragma once
// The numbers that grow with the level being played: fighters' hit points and the damage an
// FPS-kit fighter's shot does to the player. Team deathmatch plays as level index 0.
namespace game {

// The level index of the running level play (0 without one, as in team deathmatch).
int currentLevelIndex();

// Hit points a fighter starts with on level index `levelNo` (negative counts as the lowest tier).
float tacticalFighterHitPoints(int levelNo);
float fpsFighterHitPoints(int levelNo);
// How many times the base damage of a fighter's shot the player takes on level index `levelNo`.
float playerDamageFactor(int levelNo);

// Whole number shown for a value: the nearest integer, a tie going to the even neighbour.
int roundHalfEven(float value);

}  // namespace game
