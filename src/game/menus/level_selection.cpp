/*
 * Turns saved progress into open level buttons, and a chosen button into a saved level and a scene
 * load. onEnable reads the game mode, start uses it to pick the classic or zombie counts, and
 * buildButtons fills those counts from the store and applies them to the four button lists.
 * SelectLevel writes the choice before it starts the load through loader_, which fixedUpdate
 * advances.
 */
#include "game/menus/level_selection.h"

#include "game/menus/level_buttons.h"
#include "game/platform/analytics.h"
#include "game/play/play_scenes.h"
#include "game/profile/saved_keys.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

namespace {
// The introduction plays before the first classic level of the second environment.
constexpr int kIntroEnvironment = 2;
constexpr const char* kIntroScene = "Cutscene";
}  // namespace

void LevelSelection::awake() { instance = this; }

void LevelSelection::onEnable() {
    // start and SelectLevel both branch on this value, so it has to be read before either runs.
    modevalue = playerPreferenceManagerScript::get().GetModeSelection();
    log().write("ModeSelection " + std::to_string(modevalue));
}

void LevelSelection::start() {
    setTimeScale(1);
    if (modevalue == 0)
        UnlockLevels();
    else
        UnlockLevels_Zombie();
    progressionStart("Level Selection");
}

void LevelSelection::UnlockLevels() {
    buildButtons(0, {&unlocklevels, &unlocklevels_2, &unlocklevels_3, &unlocklevels_4});
}

void LevelSelection::UnlockLevels_Zombie() {
    buildButtons(1, {&unlocklevels_zombie, &unlocklevels_2_zombie, &unlocklevels_3_zombie, &unlocklevels_4_zombie});
}

void LevelSelection::buildButtons(int mode, const std::array<int*, 4>& counts) {
    // Closing comes first because openLevelButtons switches things on but closes nothing. Row e
    // must mean the same environment in buttons(), markers(), counts and kPlayScenes, and as the
    // arrays hold four entries, kPlaySceneCount must not exceed 4.
    for (int e = 0; e < kPlaySceneCount; ++e) closeLevelButtons(*buttons()[e], *markers()[e]);
    for (int e = 0; e < kPlaySceneCount; ++e) *counts[e] = store().getInt(savedKey::unlockedLevelsKey(kPlayScenes[e].environment, gameModeOf(mode)));
    for (int e = 0; e < kPlaySceneCount; ++e) openLevelButtons(*buttons()[e], *markers()[e], *counts[e], levelcompleteimage);
}

void LevelSelection::SelectLevel(int levelNo) {
    playOwnOneShot(*this, ClickSound);
    const int environment = store().getInt(savedKey::Environment);
    // An environment outside the table ends here after the click sound: nothing is stored and no
    // scene loads.
    if (environment < 1 || environment > kPlaySceneCount) return;
    const int row = environment - 1;
    // Levels are stored from 0, so level 1 is saved as 0. The save comes before the choice of
    // scene and is made for the introduction too.
    store().setInt(savedKey::currentLevelKey(kPlayScenes[row].environment, gameModeOf(modevalue)), levelNo - 1);
    // In mode 0 with environment 2, level 1 goes to the introduction, which itself loads
    // "GamePlay2"; level 2 goes straight to the row's scene.
    const bool intro = modevalue == 0 && environment == kIntroEnvironment && levelNo == 1;
    startRoutine(Loading(intro ? kIntroScene : kPlayScenes[row].scene));
}

void LevelSelection::BackToMenu() {
    PlayClickSound();
    startRoutine(Loading("MainMenu"));
}

void LevelSelection::PlayClickSound() {
    if (myAudio) myAudio->play();
}

void LevelSelection::bind(Binder<LevelSelection>& b) {
    using L = LevelSelection;
    b.field("asyncLevelLoad", &L::asyncLevelLoad);
    b.field("myAudio", &L::myAudio);
    b.field("LoadingFiller", &L::LoadingFiller);
    b.field("LoadingDailog", &L::LoadingDailog).required = true;
    for (auto [name, member] : {std::pair{"levelBtns", &L::levelBtns}, {"levelBtns_2", &L::levelBtns_2},
                                {"levelBtns_3", &L::levelBtns_3}, {"levelBtns_4", &L::levelBtns_4},
                                {"unlocktext", &L::unlocktext}, {"unlocktext_2", &L::unlocktext_2},
                                {"unlocktext_3", &L::unlocktext_3}, {"unlocktext_4", &L::unlocktext_4}})
        b.field(name, member).required = true;
    // buildButtons overwrites the four counts of its mode from the store, so values bound here do
    // not decide which levels open.
    for (auto [name, member] : {std::pair{"unlocklevels", &L::unlocklevels}, {"unlocklevels_2", &L::unlocklevels_2},
                                {"unlocklevels_3", &L::unlocklevels_3}, {"unlocklevels_4", &L::unlocklevels_4},
                                {"unlocklevels_zombie", &L::unlocklevels_zombie},
                                {"unlocklevels_2_zombie", &L::unlocklevels_2_zombie},
                                {"unlocklevels_3_zombie", &L::unlocklevels_3_zombie},
                                {"unlocklevels_4_zombie", &L::unlocklevels_4_zombie}})
        b.field(name, member);
    b.field("ClickSound", &L::ClickSound);
    b.field("levelcompleteimage", &L::levelcompleteimage).required = true;
    b.field("modevalue", &L::modevalue);
    b.method("SelectLevel", &L::SelectLevel);
    b.method("BackToMenu", &L::BackToMenu);
    b.method("PlayClickSound", &L::PlayClickSound);
    b.method("UnlockLevels", &L::UnlockLevels);
    b.method("UnlockLevels_Zombie", &L::UnlockLevels_Zombie);
    b.method("Loading", &L::Loading);
}

}  // namespace game
