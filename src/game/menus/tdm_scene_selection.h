#pragma once
// The team-deathmatch arena panel: each of its four buttons loads one environment's play scene,
// which sets itself up for the match from the stored mode.
#include <memory>
#include <string>

#include "game/menus/scene_loading.h"
#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class TdmSceneSelection : public Behaviour {
public:
    std::shared_ptr<AsyncOperation> asyncLevelLoad;
    const AudioClip* myAudio = nullptr;  // set in the scene; the arena buttons click on their own
    Ref<Image> LoadingFiller;
    Ref<GameObject> LoadingDailog;

    void fixedUpdate() override { loader_.progressStep(); }

    // `index` 1 to 4 is the arena of environment `index`; any other number does nothing.
    void SceneSelection(int index);
    Routine Loading(std::string LevelName) { return loader_.Loading(std::move(LevelName)); }

    static void bind(Binder<TdmSceneSelection>& b);

private:
    SceneLoading loader_{&LoadingDailog, asyncLevelLoad, &LoadingFiller, SceneLoading::MissingBar::Required};
};

}  // namespace game
