#include "game/armoury/updated_coins.h"

#include <string>

#include "game/armoury/shop_coins.h"
#include "game/platform/analytics.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

void Updated_Coins::Grant(int day) {
    if (day < 1 || day > static_cast<int>(kCoinsByDay.size())) return;
    playerPreferenceManagerScript::get().SetTotalGolds(kCoinsByDay[day - 1]);
    refreshShopCoins();
    progressionStart(std::string(kEventName) + std::to_string(day));
}

void Updated_Coins::bind(Binder<Updated_Coins>& b) { b.method("Updated_Coins", &Updated_Coins::Grant); }

}  // namespace game
