#pragma once
// Refreshes the gun shop's coin texts after a reward, when a shop is loaded (the main menu's).
namespace game {
void refreshShopCoins();
}  // namespace game
