#pragma once
// The report of a fighter's death to the level play: a replacement at the fighter's spawn point,
// the kill counted and paid. The FPS-kit fighter's version (bound in content as "spawnneEnemy" on
// its damage receiver) also adds to the lifetime kill total.
namespace sf {
class CharacterDamageReceiver;
class GameObject;
}  // namespace sf

namespace game {

// SpawnnewEnemy with the fighter's spawn point, AddEnemy, UpdateCoinText.
void reportKill(sf::GameObject& fighter);
// reportKill, then the profile's total kills + 1.
void spawnneEnemy(sf::CharacterDamageReceiver& fighter);

}  // namespace game
