/*
 * Runs the dialogs of a play scene and the time scale and global volume that go with them. The
 * pause control and the bound methods lead to the same Pause() and Resume(), which are mirror
 * images and must be changed together. Leaving the scene goes through Restart(), Menu() or
 * NextLevel(), the last of which first moves the saved level index on. Work that takes time, such
 * as loading and replacing an enemy, is started as a routine. The GameManager is looked up at each
 * use and tested, so the dialogs also work without one.
 */
#include "game/play/ui_manager.h"

#include "game/hud/sound_handler.h"
#include "game/play/game_manager.h"
#include "game/play/play_scenes.h"
#include "game/play/scene_refs.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

namespace {

void click() {
    if (SoundHandler::instance) SoundHandler::instance->TriggerClicksoundSFX();
}
// An unset reference counts as closed, and so does a dialog whose parent is inactive.
bool isActive(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

void UIManager::awake() {
    // Pause() leaves both time scale and volume at 0, and timeover() the time scale; a scene
    // entered after either must start from 1.
    setTimeScale(1);
    instance = this;
    setGlobalVolume(1);
}

// The mode is read once; NextLevel() uses this copy, so a mode stored later in the scene is not
// seen.
void UIManager::start() { modevalue = playerPreferenceManagerScript::get().GetModeSelection(); }

void UIManager::update() {
    // The device's pause control toggles the pause dialog; it does nothing over the win or loss
    // dialog or once game time has been stopped there.
    if (!sf::input().wasPressed(sf::Action::Pause)) return;
    // Tested first because the time scale is 0 while paused: the second condition would refuse,
    // and the control could never close the dialog.
    if (isActive(PauseDialouge))
        Resume();
    else if (time().timeScale > 0 && !isActive(WinDialouge) && !isActive(LoseDialouge))
        Pause();
}

void UIManager::Pause() {
    click();
    setActive(PauseDialouge, true);
    isdialogOpen = true;
    if (GameManager* gm = GameManager::instance.get()) {
        for (auto& o : gm->FPSController) setActive(o, false);
        // FxCamera is on just while the FPSController objects are off; Resume() swaps them back.
        setActive(gm->FxCamera, true);
        setActive(gm->crosshair, false);
    }
    setTimeScale(0);
    setGlobalVolume(0);
}

// Restores fixed values, not remembered ones: scale 1, volume 1 and every FPSController entry on,
// whatever its state before Pause().
void UIManager::Resume() {
    click();
    setActive(PauseDialouge, false);
    isdialogOpen = false;
    setTimeScale(1);
    setGlobalVolume(1);
    if (GameManager* gm = GameManager::instance.get()) {
        for (auto& o : gm->FPSController) setActive(o, true);
        setActive(gm->FxCamera, false);
        setActive(gm->crosshair, true);
    }
}

void UIManager::Restart() {
    click();
    isdialogOpen = false;
    engine().loadScene(activeSceneIndex());
}

void UIManager::Menu() {
    click();
    isdialogOpen = false;
    startRoutine(Loading("MainMenu"));
}

Routine UIManager::Loading(std::string sceneName) { return loader_.Loading(std::move(sceneName)); }

// When the scene and mode have no level keys, nothing is stored or loaded and only the dialog flag
// is cleared.
void UIManager::NextLevel() {
    const std::string& scene = activeSceneName();
    // A second-campaign scene uses the classic keys whatever mode the menu stored.
    const GameMode mode = isSecondCampaign(scene) ? GameMode::Classic : gameModeOf(modevalue);
    if (const std::optional<LevelKeys> keys = levelKeysOf(scene, mode)) {
        const int current = store().getInt(keys->currentLevel);
        const GameManager* gm = GameManager::instance.get();
        // A count of 0 means the levels are unknown, and the last-level test below is then
        // skipped.
        const int levels = gm && gm->Levels ? gm->Levels->childCount() : 0;
        // Indices start at 0: with 10 levels, index 8 moves on to 9, while index 9 goes to the
        // menu and leaves the stored index alone.
        if (levels > 0 && current >= levels - 1) {
            // The last level has no next one: back to the menu, where another environment or
            // campaign can be chosen, instead of a scene with no level in it.
            log().write("UIManager: level index " + std::to_string(current) + " is the last of " + scene +
                        "; going to the main menu");
            startRoutine(Loading("MainMenu"));
        } else {
            // The same scene is loaded again, so the stored index is what changes; it is written
            // before loading starts.
            store().setInt(keys->currentLevel, current + 1);
            startRoutine(Loading(scene));
        }
    }
    isdialogOpen = false;
}

// Stops game time but, unlike Pause(), leaves the volume and the player's objects as they are.
void UIManager::timeover() {
    setActive(LoseDialouge, true);
    isdialogOpen = true;
    setTimeScale(0);
}

void UIManager::HeadshootClip() {
    if (auto* own = getComponent<AudioSource>(); own && headshoot) own->playOneShot(*headshoot);
}

void UIManager::SpawnnewEnemy(int spawnvalue) { startRoutine(SpawnEnemy(spawnvalue)); }

Routine UIManager::SpawnEnemy(int value) {
    co_await waitSeconds(kReplacementDelay);
    // Looked up after the wait, so no pointer is held across it. The count is also tested now:
    // with alwaysActiveEnemies at 3, a count of 2 asks for a replacement and a count of 3 does
    // not.
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->num < gm->alwaysActiveEnemies) {
        gm->spOnce = false;
        gm->SpawnEnemyOnce(value);
    }
}

void UIManager::bind(Binder<UIManager>& b) {
    using U = UIManager;
    b.field("PauseDialouge", &U::PauseDialouge).required = true;
    b.field("LoadingDialouge", &U::LoadingDialouge);
    b.field("WinDialouge", &U::WinDialouge).required = true;
    b.field("LoseDialouge", &U::LoseDialouge).required = true;
    b.field("Next", &U::Next);
    b.field("asyncOperation", &U::asyncOperation);
    b.field("hasSkipped", &U::hasSkipped);
    b.field("temp", &U::temp);
    b.field("vIndex", &U::vIndex);
    b.field("iscomplete", &U::iscomplete);
    b.field("destroyall", &U::destroyall);
    b.field("modevalue", &U::modevalue);
    b.field("headshoot", &U::headshoot);
    b.field("_reloading", &U::_reloading);
    b.field("_reloadingsound", &U::_reloadingsound);
    b.field("_reloadingaudiosource", &U::_reloadingaudiosource);
    b.field("_coineffect", &U::_coineffect);
    b.field("_specialReward", &U::_specialReward);
    b.field("_winnerwinner", &U::_winnerwinner);
    b.field("_winnerwinnersound", &U::_winnerwinnersound);
    b.field("isdialogOpen", &U::isdialogOpen);

    b.method("Pause", &U::Pause);
    b.method("Resume", &U::Resume);
    b.method("Restart", &U::Restart);
    b.method("Menu", &U::Menu);
    b.method("NextLevel", &U::NextLevel);
    b.method("Loading", &U::Loading);
    b.method("timeover", &U::timeover);
    b.method("HeadshootClip", &U::HeadshootClip);
    b.method("SpawnnewEnemy", &U::SpawnnewEnemy);
    b.method("SpawnEnemy", &U::SpawnEnemy);
}

}  // namespace game
