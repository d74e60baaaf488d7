#pragma once
// Sets the music source on its own object to the player's stored music volume when created.
#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

class musicVolumeAdjustScript : public Behaviour {
public:
    Ref<GameObject> playerPreference;

    void awake() override;

    static void bind(Binder<musicVolumeAdjustScript>& b);

private:
    // The profile on `playerPreference`; it names the key the music volume is kept under.
    Ref<playerPreferenceManagerScript> pPms;
};

}  // namespace game
