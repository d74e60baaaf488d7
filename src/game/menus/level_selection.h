#pragma once
// The level buttons of one level selection panel (classic or zombie), all four environments: the
// open levels from the unlocked counts, the choice of a level and the load of its scene.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/menus/scene_loading.h"
#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class LevelSelection : public Behaviour {
public:
    // The level selection created last.
    static inline Ref<LevelSelection> instance;

    std::shared_ptr<AsyncOperation> asyncLevelLoad;
    Ref<AudioSource> myAudio;
    Ref<Image> LoadingFiller;
    Ref<GameObject> LoadingDailog;
    std::vector<Ref<GameObject>> levelBtns, levelBtns_2, levelBtns_3, levelBtns_4;
    std::vector<Ref<GameObject>> unlocktext, unlocktext_2, unlocktext_3, unlocktext_4;
    int unlocklevels = 0, unlocklevels_2 = 0, unlocklevels_3 = 0, unlocklevels_4 = 0;
    int unlocklevels_zombie = 0, unlocklevels_2_zombie = 0, unlocklevels_3_zombie = 0, unlocklevels_4_zombie = 0;
    const AudioClip* ClickSound = nullptr;
    const Sprite* levelcompleteimage = nullptr;
    int modevalue = 0;

    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override { loader_.progressStep(); }

    // `levelNo` is the 1-based number of the level within the environment in "Environment".
    void SelectLevel(int levelNo);
    void BackToMenu();
    void PlayClickSound();
    void UnlockLevels();
    void UnlockLevels_Zombie();
    Routine Loading(std::string LevelName) { return loader_.Loading(std::move(LevelName)); }

    static void bind(Binder<LevelSelection>& b);

private:
    // Opens buttons 0 to n of each environment from the counts of `mode` (0 classic, else zombie).
    void buildButtons(int mode, const std::array<int*, 4>& counts);
    std::array<std::vector<Ref<GameObject>>*, 4> buttons() { return {&levelBtns, &levelBtns_2, &levelBtns_3, &levelBtns_4}; }
    std::array<std::vector<Ref<GameObject>>*, 4> markers() {
        return {&unlocktext, &unlocktext_2, &unlocktext_3, &unlocktext_4};
    }

    SceneLoading loader_{&LoadingDailog, asyncLevelLoad, &LoadingFiller, SceneLoading::MissingBar::Logged};
};

}  // namespace game
