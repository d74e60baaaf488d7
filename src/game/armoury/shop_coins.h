#pragma once
// Refreshes the gun shop's coin texts through its instance after a reward, when a shop is loaded.
namespace game {
void refreshShopCoins();
}  // namespace game
