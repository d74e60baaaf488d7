/*
 * Takes the player past the naming step and on to the main menu. awake() makes sure a name is
 * stored, then start() either goes straight on or opens the name box and waits for SelectName().
 * The UserNameSelected flag decides between the two and is set only once a name has been
 * confirmed, so quitting at the box brings it up again on the next run.
 */
#include "game/menus/splash_initializer.h"

#include "game/profile/saved_keys.h"

namespace game {

std::string generatedPlayerName() { return "Player " + std::to_string(random().range(1, 1000000)); }

void SplashInitializer::awake() {
    // Rewritten on every run until the name step is done, so the menu always has a name to show.
    if (store().getInt(savedKey::UserNameSelected) == 0) store().setString(savedKey::PlayerName, generatedPlayerName());
}

void SplashInitializer::start() {
    if (store().getInt(savedKey::UserNameSelected) != 0) StartNextScene();
    else InitializeName();
}

void SplashInitializer::InitializeName() { NameBox->setActive(true); }

void SplashInitializer::SelectName() {
    const std::string name = NameField->text();
    // Stored as typed at first; an empty name is overwritten below, before the scene load begins.
    store().setString(savedKey::PlayerName, name);
    NameBox->setActive(false);
    PlayClickSound();
    // Only an empty field gets a generated name: blanks are what the player typed.
    if (name.empty()) store().setString(savedKey::PlayerName, generatedPlayerName());
    StartNextScene();
    // Once this is set, awake() leaves the stored name alone and start() skips the box.
    store().setInt(savedKey::UserNameSelected, 1);
}

void SplashInitializer::StartNextScene() {
    logo->setActive(true);
    loading->setActive(true);
    engine().loadSceneAsync("MainMenu");
}

void SplashInitializer::PlayClickSound() {
    if (SFXPlayer && ClickSound) SFXPlayer->playOneShot(*ClickSound);
}

void SplashInitializer::bind(Binder<SplashInitializer>& b) {
    using S = SplashInitializer;
    b.field("NameBox", &S::NameBox).required = true;
    b.field("NameField", &S::NameField).required = true;
    b.field("SFXPlayer", &S::SFXPlayer).required = true;
    b.field("ClickSound", &S::ClickSound).required = true;
    b.field("logo", &S::logo).required = true;
    b.field("loading", &S::loading).required = true;
    b.method("SelectName", &S::SelectName);
    b.method("InitializeName", &S::InitializeName);
    b.method("StartNextScene", &S::StartNextScene);
    b.method("PlayClickSound", &S::PlayClickSound);
}

}  // namespace game
