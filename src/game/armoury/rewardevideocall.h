#pragma once
// The rewarded video's panels and its coins: the ad service's events switch between the panel
// offering a video and the one saying none is ready; a video watched to the end pays 200 coins.
#include "game/platform/engine.h"

namespace game {

class Rewardevideocall : public Behaviour {
public:
    Ref<GameObject> rewardedvideoavailable;
    Ref<GameObject> rewardedvideoNotavailable;
    Ref<GameObject> SuccessReward;

    static constexpr int kVideoCoins = 200;

    void CheckRewardedVideo() {}
    void ShowRewardVideo() {}
    void RewardedVideoCompleted();
    void RewardedVideoNotCompleted();
    void onRewardedVideoCompleted();

    static void bind(Binder<Rewardevideocall>& b);
};

}  // namespace game
