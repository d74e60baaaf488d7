#pragma once
// The one-time offers on the win screen's level reward panel: free grenades, medkits or coins after
// the levels of index 1, 2 and 3, and two guns for coins after index 4, each until it is taken.
#include <array>
#include <string_view>
#include <vector>

#include "game/platform/engine.h"
#include "game/profile/saved_keys.h"

namespace game {

class SpecialReward : public Behaviour {
public:
    int levelnumber = 0;
    std::vector<Ref<GameObject>> _offerpanel;
    Ref<GameObject> stars;
    Ref<GameObject> adspanel;

    // Offer panel i is shown after a win of level index kOffers[i].levelIndex while its key reads 0.
    struct Offer {
        int levelIndex;
        std::string_view key;
    };
    static constexpr std::array<Offer, 4> kOffers{{{1, savedKey::one},
                                                   {2, savedKey::two},
                                                   {3, savedKey::three},
                                                   {4, savedKey::gunoffer}}};
    static constexpr int kFreeGrenades = 2;
    static constexpr int kFreeMedkits = 2;
    static constexpr int kFreeCoins = 200;
    static constexpr int kGunOfferPrice = 1500;
    static constexpr std::array<int, 2> kOfferedGuns{3, 4};

    void start() override { SetLevels(); }

    void SetLevels();
    void CollectBomb();
    void CollectHealth();
    void CollectCoins();
    void BuyGunOfferYes();
    void BuyGunOfferNo();
    void UnLockGunFunction();

    static void bind(Binder<SpecialReward>& b);

private:
    // The common end of a free offer: panels closed, the key written, the reward panel gone.
    void collected(std::string_view key);
    // The reward panel closes and the stars and the ads panel come back.
    void closeRewardPanel();
};

}  // namespace game
