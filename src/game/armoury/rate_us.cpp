/*
 * Decides at each activation whether to show the rating prompt, from the current level and a
 * stored flag. Both answers set that flag, so later activations stay quiet.
 */
#include "game/armoury/rate_us.h"

#include <algorithm>

#include "game/platform/analytics.h"
#include "game/play/game_manager.h"
#include "game/profile/saved_keys.h"

namespace game {

void rateUs::onEnable() {
    // Without a level manager the number is 0, which is not a prompt level, so nothing is shown.
    number = GameManager::instance ? GameManager::instance->levelNo : 0;
    const bool promptLevel = std::find(kPromptLevels.begin(), kPromptLevels.end(), number) != kPromptLevels.end();
    if (promptLevel && store().getInt(savedKey::Rateus) == 0) setActive(rateus, true);
}

void rateUs::Rateus() {
    // Stored before the page opens, so the answer counts even if the player does not come back.
    store().setInt(savedKey::Rateus, 1);
    openUrl(storePage);
    setActive(rateus, false);
}

void rateUs::close() {
    store().setInt(savedKey::Rateus, 1);
    setActive(rateus, false);
}

void rateUs::bind(Binder<rateUs>& b) {
    b.field("number", &rateUs::number);
    b.field("rateus", &rateUs::rateus).required = true;
    b.field("storePage", &rateUs::storePage);
    b.method("Rateus", &rateUs::Rateus);
    b.method("close", &rateUs::close);
}

}  // namespace game
