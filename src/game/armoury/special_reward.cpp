#include "game/armoury/special_reward.h"

#include "game/hud/sound_handler.h"
#include "game/play/game_manager.h"
#include "game/play/ui_manager.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

namespace {
void click() {
    if (SoundHandler::instance) SoundHandler::instance->TriggerClicksoundSFX();
}
void closeLevelRewardPanel() {
    if (UIManager::instance) setActive(UIManager::instance->_specialReward, false);
}
}  // namespace

void SpecialReward::SetLevels() {
    // Without a level manager the level counts as index 0.
    levelnumber = GameManager::instance ? GameManager::instance->levelNo : 0;
    for (size_t i = 0; i < kOffers.size(); ++i) {
        if (kOffers[i].levelIndex != levelnumber || store().getInt(kOffers[i].key) != 0) continue;
        // Panels and offers share one order: offer i opens panel i.
        if (i < _offerpanel.size()) setActive(_offerpanel[i], true);
        setActive(stars, false);
        setActive(adspanel, false);
        return;
    }
    // Reached when no offer is due: the ads panel shows and the reward panel is closed.
    setActive(adspanel, true);
    closeLevelRewardPanel();
}

void SpecialReward::closeRewardPanel() {
    closeLevelRewardPanel();
    setActive(stars, true);
    setActive(adspanel, true);
}

// Shared end of the three free offers. The 1 stored under `key` marks the offer as taken, since
// SetLevels passes over offers whose key is not zero.
void SpecialReward::collected(std::string_view key) {
    setAllActive(_offerpanel, false);
    store().setInt(key, 1);
    closeRewardPanel();
}

void SpecialReward::CollectBomb() {
    click();
    // The profile setters here take an amount to add, so the player's existing stock is kept.
    playerPreferenceManagerScript::get().SetTotalBomb(kFreeGrenades);
    collected(savedKey::one);
}

void SpecialReward::CollectHealth() {
    click();
    playerPreferenceManagerScript::get().SettotalHealth(kFreeMedkits);
    collected(savedKey::two);
}

void SpecialReward::CollectCoins() {
    click();
    playerPreferenceManagerScript::get().SetTotalGolds(kFreeCoins);
    collected(savedKey::three);
}

void SpecialReward::BuyGunOfferYes() {
    click();
    store().setInt(savedKey::gunoffer, 1);
    closeLevelRewardPanel();
    UnLockGunFunction();
    setActive(stars, true);
    setActive(adspanel, true);
}

void SpecialReward::UnLockGunFunction() {
    click();
    // The price is taken whatever the balance: the offer may leave it below zero.
    playerPreferenceManagerScript::get().SetTotalGolds(-kGunOfferPrice);
    // These are the ownership keys the gun shop and the in-level panel read, so the guns appear as
    // owned in both.
    for (int gun : kOfferedGuns) store().setInt(savedKey::gunOwnedKey(gun), 1);
}

// Stores no key, so declining does not mark the offer as used.
void SpecialReward::BuyGunOfferNo() {
    click();
    closeRewardPanel();
}

void SpecialReward::bind(Binder<SpecialReward>& b) {
    using S = SpecialReward;
    b.field("levelnumber", &S::levelnumber);
    // One panel per row of the offer table.
    b.field("_offerpanel", &S::_offerpanel).minCount = kOffers.size();
    b.field("stars", &S::stars).required = true;
    b.field("adspanel", &S::adspanel).required = true;
    b.method("SetLevels", &S::SetLevels);
    b.method("CollectBomb", &S::CollectBomb);
    b.method("CollectHealth", &S::CollectHealth);
    b.method("CollectCoins", &S::CollectCoins);
    b.method("BuyGunOfferYes", &S::BuyGunOfferYes);
    b.method("BuyGunOfferNo", &S::BuyGunOfferNo);
    b.method("UnLockGunFunction", &S::UnLockGunFunction);
}

}  // namespace game
