#include "services/register_types.h"

#include "engine/engine.h"
#include "services/ads.h"
#include "services/daily_reward.h"
#include "services/tween.h"

namespace sf {

void registerServiceTypes(TypeRegistry& r) {
    r.add<DailyRewardPanel, Behaviour>("DailyRewardPanel");
    r.add<RewardedVideoListener, Behaviour>("RewardedVideoListener");
    r.add<SponsorPanel, Behaviour>("SponsorPanel");
    r.add<HouseBannerStrip, Behaviour>("HouseBannerStrip");
    // A new scenario or test starts with no tweens, no banner, no sponsor of an old scene and the real clock.
    registerStaticReset([] {
        tweens().clear();
        ads().clear();
        dailyRewardClock() = DailyRewardCalendar::systemClock();
    });
}

void installServices(Engine& engine) {
    engine.addHook(Engine::HookPoint::FrameStart, [&engine] {
        tweens().update(engine.time().deltaTime, engine.time().unscaledDeltaTime);
    });
}

}  // namespace sf
