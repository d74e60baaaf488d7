#pragma once
// The music-volume setting: a slider whose value is kept in the saved state and applied to a list
// of audio sources.
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

class menuSettingManagerScript : public Behaviour {
public:
    Ref<GameObject> musicSlider;
    std::vector<Ref<GameObject>> audioSourcesUsed;
    Ref<GameObject> preferenceManager;

    void start() override;
    // Bound to the slider's change: stores and applies its value.
    void SetmusicValue();
    void SetvolumeOfAudioSources(float vol);

    static void bind(Binder<menuSettingManagerScript>& b);

private:
    // The key the profile names for the music volume (its literal name without a profile).
    std::string musicKey() const;
    Slider* slider() const;
    Ref<playerPreferenceManagerScript> pPms;
};

}  // namespace game
