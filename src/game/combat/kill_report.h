#pragma once
// The game's additions to the kit's character damage receiver: the kill report a fighter's death
// event runs (bound in content as "spawnneEnemy"), and the headshot rule for the player's kills.
namespace sf {
class CharacterDamageReceiver;
struct CharacterHit;
}  // namespace sf

namespace game {

// A replacement at the fighter's spawn point, the kill counted and paid, the lifetime kill total.
void spawnneEnemy(sf::CharacterDamageReceiver& fighter);
// True when the fatal hit counts as the player's headshot: on the head, from the player, and from
// less than kHeadshotRange units away.
bool isPlayerHeadshot(const sf::CharacterDamageReceiver& fighter, const sf::CharacterHit& hit);
inline constexpr float kHeadshotRange = 15.0f;

}  // namespace game
