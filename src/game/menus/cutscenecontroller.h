#pragma once
// The introduction of the second environment: shots with their cameras and captions, a slow-motion
// stage, then the load of "GamePlay2"; Skip loads it at once. The passes repeat until the scene
// changes.
#include <memory>
#include <string>
#include <vector>

#include "game/menus/scene_loading.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class Cutscenecontroller : public Behaviour {
public:
    std::vector<Ref<GameObject>> cutscene;
    std::vector<Ref<GameObject>> cutscene_cam;
    std::vector<float> time;
    Ref<GameObject> LoadingDailog;
    std::shared_ptr<AsyncOperation> asyncLevelLoad;
    Ref<Image> LoadingFiller;
    std::vector<Ref<GameObject>> textpart;

    void onEnable() override;
    void fixedUpdate() override { loader_.progressStep(); }
    // Bound to the skip button.
    void Skip();
    Routine waitforscene();
    Routine Loading(std::string LevelName) { return loader_.Loading(std::move(LevelName)); }

    static void bind(Binder<Cutscenecontroller>& b);

private:
    SceneLoading loader_{&LoadingDailog, asyncLevelLoad, &LoadingFiller};
};

}  // namespace game
