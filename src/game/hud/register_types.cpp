/*
 * Enters the behaviours of the play screen into the type registry, each under a string equal to
 * its class name and with Behaviour as its base. It also hands over a callback that clears the
 * shared `instance` references, since these are static and would otherwise outlast the scene that
 * set them. The using declarations are there because the function lives in namespace sf while the
 * types belong to game.
 */
#include "game/hud/alpha_flashing_text.h"
#include "game/hud/calculate_time.h"
#include "game/hud/hud_feedback.h"
#include "game/hud/avatar_picture.h"
#include "game/hud/calculatedistance.h"
#include "game/hud/characterselect.h"
#include "game/hud/destroy_object_at_spefic_time.h"
#include "game/hud/draw_gizmos.h"
#include "game/hud/hide_object_at_spefic_time.h"
#include "game/hud/ignore_audio_listener.h"
#include "game/hud/jellyeffectsmall.h"
#include "game/hud/light_behavior_auto.h"
#include "game/hud/music_volume_adjust_script.h"
#include "game/hud/reloading_time.h"
#include "game/hud/rotation.h"
#include "game/hud/rotation_by_self.h"
#include "game/hud/sky_box_handler.h"
#include "game/hud/sound_handler.h"
#include "game/hud/starshide.h"
#include "game/hud/timer_ui.h"
#include "game/register_game_types.h"

namespace sf {

using game::CalculateTime;
using game::DamageVignette;
using game::HitMarker;
using game::RisingText;
using game::ShowBriefly;
using game::WeaponReadout;
using game::AlphaFlashingText;
using game::Calculatedistance;
using game::AvatarPicture;
using game::Characterselect;
using game::DestroyObjectAtSpeficTime;
using game::DrawGizmos;
using game::HideObjectAtSpeficTime;
using game::jellyeffectsmall;
using game::LightBehaviorAuto;
using game::Rotation;
using game::RotationBySelf;
using game::SkyBoxHandler;
using game::starshide;
using game::IgnoreAudioListener;
using game::musicVolumeAdjustScript;
using game::ReloadingTime;
using game::SoundHandler;
using game::TimerUI;

// A new behaviour of this group needs three things here: its header, a using declaration and an
// add line. The string is separate from the C++ name, so renaming a class does not change the name
// it is registered under.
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
    // Presentation effects
    r.add<AlphaFlashingText, Behaviour>("AlphaFlashingText");
    // Its bind() is empty, so this type exposes no fields or methods by name.
    r.add<Calculatedistance, Behaviour>("Calculatedistance");
    r.add<Characterselect, Behaviour>("Characterselect");
    r.add<AvatarPicture, Behaviour>("AvatarPicture");
    r.add<DestroyObjectAtSpeficTime, Behaviour>("DestroyObjectAtSpeficTime");
    r.add<DrawGizmos, Behaviour>("DrawGizmos");
    r.add<HideObjectAtSpeficTime, Behaviour>("HideObjectAtSpeficTime");
    r.add<jellyeffectsmall, Behaviour>("jellyeffectsmall");
    r.add<LightBehaviorAuto, Behaviour>("LightBehaviorAuto");
    r.add<Rotation, Behaviour>("Rotation");
    r.add<RotationBySelf, Behaviour>("RotationBySelf");
    r.add<SkyBoxHandler, Behaviour>("SkyBoxHandler");
    r.add<starshide, Behaviour>("starshide");

    // A new scenario or test starts with no handler or clock of an old scene.
    registerStaticReset([] {
        TimerUI::instance.reset();
        // CalculateTime and SoundHandler claim `instance` in awake() only when it is empty. A
        // reference left from an earlier scene could therefore keep the new scene's object from
        // taking its place.
        CalculateTime::instance.reset();
        SoundHandler::instance.reset();
    });
}

}  // namespace sf
