/*
 * Switches the video panels and pays the reward. The two availability handlers set both panels to
 * opposite states, so one replaces the other, while the payment handler closes the offer and shows
 * the success panel.
 */
#include "game/armoury/rewardevideocall.h"

#include "game/armoury/shop_coins.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

// Despite the name this pays nothing: it only shows the offer panel. The coins come from
// onRewardedVideoCompleted.
void Rewardevideocall::RewardedVideoCompleted() {
    setActive(rewardedvideoavailable, true);
    setActive(rewardedvideoNotavailable, false);
}

void Rewardevideocall::RewardedVideoNotCompleted() {
    setActive(rewardedvideoNotavailable, true);
    setActive(rewardedvideoavailable, false);
}

void Rewardevideocall::onRewardedVideoCompleted() {
    setActive(SuccessReward, true);
    setActive(rewardedvideoavailable, false);
    // Adds to the balance on every call, so it must run once for each video watched.
    playerPreferenceManagerScript::get().SetTotalGolds(kVideoCoins);
    // Comes after the payment because the shop reads the new total when it refreshes.
    refreshShopCoins();
}

void Rewardevideocall::bind(Binder<Rewardevideocall>& b) {
    using R = Rewardevideocall;
    b.field("rewardedvideoavailable", &R::rewardedvideoavailable).required = true;
    b.field("rewardedvideoNotavailable", &R::rewardedvideoNotavailable).required = true;
    b.field("SuccessReward", &R::SuccessReward).required = true;
    b.method("CheckRewardedVideo", &R::CheckRewardedVideo);
    b.method("ShowRewardVideo", &R::ShowRewardVideo);
    b.method("RewardedVideoCompleted", &R::RewardedVideoCompleted);
    b.method("RewardedVideoNotCompleted", &R::RewardedVideoNotCompleted);
    b.method("onRewardedVideoCompleted", &R::onRewardedVideoCompleted);
}

}  // namespace game
