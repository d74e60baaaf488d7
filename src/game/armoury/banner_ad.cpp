/*
 * Passes the scene's show and hide calls on to the ad service; only showing names the placement.
 */
#include "game/armoury/banner_ad.h"

#include "game/platform/ads.h"

namespace game {

void BannerAd::showBanner() { ads().showBanner(kPlacement); }

void BannerAd::HideBanner() { ads().hideBanner(); }

void BannerAd::bind(Binder<BannerAd>& b) {
    b.method("showBanner", &BannerAd::showBanner);
    b.method("HideBanner", &BannerAd::HideBanner);
}

}  // namespace game
