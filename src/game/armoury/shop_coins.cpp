/*
 * Reaches the shop through its shared instance; without one, nothing happens.
 */
#include "game/armoury/shop_coins.h"

#include "game/armoury/gun_selection.h"

namespace game {

void refreshShopCoins() {
    if (GunSelection::instance) GunSelection::instance->UpdateCoins();
}

}  // namespace game
