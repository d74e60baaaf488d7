#include "game/menus/level_selection_2.h"

#include "game/menus/level_buttons.h"
#include "game/play/play_scenes.h"
#include "game/profile/saved_keys.h"

namespace game {

void LevelSelection_2::awake() {
    instance = this;
    UnlockLevels();
}

void LevelSelection_2::start() {
    setTimeScale(1);
    levelbagbox();
}

void LevelSelection_2::UnlockLevels() {
    closeLevelButtons(levelBtns, unlocktext);
    unlocklevels = store().getInt(savedKey::DezorudUnlockedLevels);
    openLevelButtons(levelBtns, unlocktext, unlocklevels, levelcompleteimage);
}

void LevelSelection_2::levelbagbox() {
    if (leftbtn) leftbtn->interactable = false;
    // showPage takes its page as an argument while markPage reads bagindex, so the index has to be
    // reset before markPage runs.
    showPage(0);
    bagindex = 0;
    markPage();
}

// All pages are hidden first, so an index outside levelbags leaves none visible.
void LevelSelection_2::showPage(int page) {
    setAllActive(levelbags, false);
    if (page >= 0 && page < static_cast<int>(levelbags.size())) setActive(levelbags[page], true);
}

// Resetting all bars first means the previously marked bar needs no tracking.
void LevelSelection_2::markPage() {
    for (const Ref<Image>& bar : _bar)
        if (bar) bar->color = kPageHidden;
    if (bagindex >= 0 && bagindex < static_cast<int>(_bar.size()) && _bar[bagindex]) _bar[bagindex]->color = kPageShown;
}

// The page buttons are disabled at either end, so a page outside 0..3 is only reached by calling
// these operations directly; then every page is hidden, no page shown and no indicator green.
void LevelSelection_2::Left() {
    playOwnOneShot(*this, ClickSound);
    --bagindex;
    // From page 3 the index becomes 2: page 2 shows and the right button works again. From page 1
    // it becomes 0 and the left button is switched off.
    if (bagindex <= kPages - 2) {
        showPage(bagindex);
        if (bagindex >= 0 && rightbtn) rightbtn->interactable = true;
        if (bagindex == 0 && leftbtn) leftbtn->interactable = false;
    }
    markPage();
}

void LevelSelection_2::Right() {
    playOwnOneShot(*this, ClickSound);
    ++bagindex;
    // The mirror of Left: going from 2 to 3 switches the right button off, and a step to 1, 2 or 3
    // switches the left one on.
    if (bagindex >= 1) {
        showPage(bagindex);
        if (bagindex == kPages - 1 && rightbtn) rightbtn->interactable = false;
        if (bagindex <= kPages - 1 && leftbtn) leftbtn->interactable = true;
    }
    markPage();
}

void LevelSelection_2::SelectLevel(int levelNo) {
    playOwnOneShot(*this, ClickSound);
    // Saved from 0, so level 1 is stored as 0.
    store().setInt(savedKey::DezorudCurrentLevel, levelNo - 1);
    startRoutine(Loading(kSecondCampaignScene));
}

void LevelSelection_2::BackToMenu() {
    PlayClickSound();
    startRoutine(Loading("MainMenu"));
}

void LevelSelection_2::PlayClickSound() {
    if (myAudio) myAudio->play();
}

void LevelSelection_2::bind(Binder<LevelSelection_2>& b) {
    using L = LevelSelection_2;
    b.field("asyncLevelLoad", &L::asyncLevelLoad);
    b.field("myAudio", &L::myAudio);
    b.field("LoadingFiller", &L::LoadingFiller);
    b.field("LoadingDailog", &L::LoadingDailog).required = true;
    b.field("levelBtns", &L::levelBtns).required = true;
    b.field("unlocklevels", &L::unlocklevels);
    b.field("unlocktext", &L::unlocktext).required = true;
    b.field("ClickSound", &L::ClickSound);
    b.field("levelcompleteimage", &L::levelcompleteimage).required = true;
    b.field("levelbags", &L::levelbags).required = true;
    b.field("bagindex", &L::bagindex);
    b.field("leftbtn", &L::leftbtn).required = true;
    b.field("rightbtn", &L::rightbtn).required = true;
    b.field("_bar", &L::_bar).required = true;
    b.method("SelectLevel", &L::SelectLevel);
    b.method("Left", &L::Left);
    b.method("Right", &L::Right);
    b.method("BackToMenu", &L::BackToMenu);
    b.method("UnlockLevels", &L::UnlockLevels);
    b.method("levelbagbox", &L::levelbagbox);
    b.method("PlayClickSound", &L::PlayClickSound);
    b.method("Loading", &L::Loading);
}

}  // namespace game
