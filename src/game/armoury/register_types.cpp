#include "game/armoury/auto_firing.h"
#include "game/armoury/banner_ad.h"
#include "game/armoury/game_play_gun_selection.h"
#include "game/armoury/gun_selection.h"
#include "game/armoury/gun_stand.h"
#include "game/armoury/guns_shootanimation.h"
#include "game/armoury/rate_us.h"
#include "game/armoury/rewardevideocall.h"
#include "game/armoury/special_reward.h"
#include "game/armoury/touch_controller.h"
#include "game/armoury/updated_coins.h"
#include "game/hud/crosshair_controller.h"
#include "game/play/game_manager.h"
#include "game/register_game_types.h"

namespace sf {

using game::CrosshairCOntroller;

void registerArmouryTypes(TypeRegistry& r) {
    // The crosshair is the HUD's, registered here with the weapon rules that share its tags.
    r.add<CrosshairCOntroller, Behaviour>("CrosshairCOntroller");
    r.add<game::GamePlayGunSelection, Behaviour>("GamePlayGunSelection");
    r.add<game::GunSelection, Behaviour>("GunSelection");
    r.add<game::GunStand, Behaviour>("GunStand");
    r.add<game::GunsShootanimation, Behaviour>("GunsShootanimation");
    r.add<game::TouchController, Behaviour>("TouchController");
    r.add<game::SpecialReward, Behaviour>("SpecialReward");
    r.add<game::Updated_Coins, Behaviour>("Updated_Coins");
    r.add<game::Rewardevideocall, Behaviour>("Rewardevideocall");
    r.add<game::rateUs, Behaviour>("rateUs");
    r.add<game::BannerAd, Behaviour>("BannerAd");
    // The toggle's operation belongs to the level play's manager; it is written here, beside the rule.
    r.extend<game::GameManager>().extension<bool>("AutoFiring", &game::AutoFiring);
    // A new scenario or test starts with no crosshair or shop of an old scene.
    registerStaticReset([] {
        CrosshairCOntroller::instance.reset();
        game::GunSelection::instance.reset();
        game::BannerAd::instance.reset();
    });
}

}  // namespace sf
