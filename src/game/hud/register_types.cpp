#include "game/hud/calculate_time.h"
#include "game/hud/hud_feedback.h"
#include "game/hud/ignore_audio_listener.h"
#include "game/hud/music_volume_adjust_script.h"
#include "game/hud/reloading_time.h"
#include "game/hud/sound_handler.h"
#include "game/hud/timer_ui.h"
#include "game/register_game_types.h"

namespace sf {

using game::CalculateTime;
using game::DamageVignette;
using game::HitMarker;
using game::RisingText;
using game::ShowBriefly;
using game::WeaponReadout;
using game::IgnoreAudioListener;
using game::musicVolumeAdjustScript;
using game::ReloadingTime;
using game::SoundHandler;
using game::TimerUI;

void registerHudTypes(TypeRegistry& r) {
    r.add<TimerUI, Behaviour>("TimerUI");
    r.add<CalculateTime, Behaviour>("CalculateTime");
    r.add<ReloadingTime, Behaviour>("ReloadingTime");
    r.add<SoundHandler, Behaviour>("SoundHandler");
    r.add<musicVolumeAdjustScript, Behaviour>("musicVolumeAdjustScript");
    r.add<IgnoreAudioListener, Behaviour>("IgnoreAudioListener");
    r.add<WeaponReadout, Behaviour>("WeaponReadout");
    r.add<HitMarker, Behaviour>("HitMarker");
    r.add<DamageVignette, Behaviour>("DamageVignette");
    r.add<ShowBriefly, Behaviour>("ShowBriefly");
    r.add<RisingText, Behaviour>("RisingText");

    // A new scenario or test starts with no handler or clock of an old scene.
    registerStaticReset([] {
        TimerUI::instance.reset();
        CalculateTime::instance.reset();
        SoundHandler::instance.reset();
    });
}

}  // namespace sf
