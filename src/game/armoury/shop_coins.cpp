#include "game/armoury/shop_coins.h"

#include "game/platform/engine.h"

namespace game {

void refreshShopCoins() {
    // Reached by name through the registry so that rewards work in scenes and builds without the shop.
    const sf::TypeInfo* shop = sf::registry().find("GunSelection");
    if (!shop || shop->live.empty()) return;
    if (const sf::MethodInfo* update = shop->method("UpdateCoins")) update->call(*shop->live.back(), {});
}

}  // namespace game
