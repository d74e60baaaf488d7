/*
 * Finds the profile component, takes the volume's key from it or from the fixed fallback, and
 * gives the stored value to the AudioSource on this object.
 */
#include "game/hud/music_volume_adjust_script.h"

namespace game {

// Without an AudioSource it returns before the profile is reported missing or the store is read.
// `pPms` is looked up afresh here, replacing any bound value.
void musicVolumeAdjustScript::awake() {
    pPms = playerPreference ? playerPreference->getComponent<playerPreferenceManagerScript>() : nullptr;
    auto* source = gameObject().getComponent<AudioSource>();
    if (!source) return;
    // Without a profile the key is still the one every profile names.
    const std::string key = pPms ? pPms->MusicSensitivity : std::string(savedKey::MusicSensitivity);
    if (!pPms) log().write("musicVolumeAdjustScript: no player profile on " + gameObject().path());
    source->setMusic(true);
    source->setVolume(store().getFloat(key));
}

void musicVolumeAdjustScript::bind(Binder<musicVolumeAdjustScript>& b) {
    b.field("playerPreference", &musicVolumeAdjustScript::playerPreference).required = true;
    b.field("pPms", &musicVolumeAdjustScript::pPms);
}

}  // namespace game
