#pragma once
// The second campaign's level selection: one list of level buttons over four pages with a page
// indicator and left and right buttons, the open levels from "DezorudUnlockedLevels", the choice
// in "DezorudCurrentLevel" and the load of the campaign's play scene.
#include <memory>
#include <string>
#include <vector>

#include "game/menus/scene_loading.h"
#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class LevelSelection_2 : public Behaviour {
public:
    // The screen created last.
    static inline Ref<LevelSelection_2> instance;

    std::shared_ptr<AsyncOperation> asyncLevelLoad;
    Ref<AudioSource> myAudio;
    Ref<Image> LoadingFiller;
    Ref<GameObject> LoadingDailog;
    std::vector<Ref<GameObject>> levelBtns;
    int unlocklevels = 0;
    std::vector<Ref<GameObject>> unlocktext;
    const AudioClip* ClickSound = nullptr;
    const Sprite* levelcompleteimage = nullptr;
    std::vector<Ref<GameObject>> levelbags;
    int bagindex = 0;
    Ref<Button> leftbtn;
    Ref<Button> rightbtn;
    std::vector<Ref<Image>> _bar;

    static constexpr int kPages = 4;
    static constexpr Color kPageShown{0, 1, 0, 1};
    static constexpr Color kPageHidden{1, 1, 1, 1};

    void awake() override;
    void start() override;
    void fixedUpdate() override { loader_.progressStep(); }

    // `levelNo` is the 1-based number of the level.
    void SelectLevel(int levelNo);
    void Left();
    void Right();
    void BackToMenu();
    void UnlockLevels();
    void levelbagbox();
    void PlayClickSound();
    Routine Loading(std::string LevelName) { return loader_.Loading(std::move(LevelName)); }

    static void bind(Binder<LevelSelection_2>& b);

private:
    void showPage(int page);
    void markPage();

    SceneLoading loader_{&LoadingDailog, asyncLevelLoad, &LoadingFiller, SceneLoading::MissingBar::Logged};
};

}  // namespace game
