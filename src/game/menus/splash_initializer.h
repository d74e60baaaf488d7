#pragma once
// The second start-up scene: on the first run the player names themself (an empty name gets a
// generated "Player N"); then the logo and the loading indicator show while "MainMenu" loads.
#include <string>

#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class SplashInitializer : public Behaviour {
public:
    Ref<GameObject> NameBox;
    Ref<InputField> NameField;
    Ref<AudioSource> SFXPlayer;
    const AudioClip* ClickSound = nullptr;
    Ref<GameObject> logo;
    Ref<GameObject> loading;

    void awake() override;
    void start() override;
    // Bound to the name box's confirm button.
    void SelectName();
    void InitializeName();
    void StartNextScene();
    void PlayClickSound();

    static void bind(Binder<SplashInitializer>& b);
};

// "Player " and a whole number from 1 to 999999, drawn from the shared generator.
std::string generatedPlayerName();

}  // namespace game
