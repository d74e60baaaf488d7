#pragma once
// The ad service's banner, shown and hidden from the scene's bindings.
#include "game/platform/engine.h"

namespace game {

class BannerAd : public Behaviour {
public:
    static inline Ref<BannerAd> instance;
    static constexpr int kPlacement = 0;

    void awake() override { instance = this; }
    void showBanner();
    void HideBanner();

    static void bind(Binder<BannerAd>& b);
};

}  // namespace game
