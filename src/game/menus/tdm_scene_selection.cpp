/*
 * Turns an arena button's number into a scene name and starts the loading routine on this
 * behaviour, whose fixedUpdate() then moves the bar.
 */
#include "game/menus/tdm_scene_selection.h"

#include "game/play/play_scenes.h"

namespace game {

void TdmSceneSelection::SceneSelection(int index) {
    if (index < 1 || index > kPlaySceneCount) return;
    // Buttons count from 1 and the table from 0: index 3 loads kPlayScenes[2].
    startRoutine(Loading(kPlayScenes[index - 1].scene));
}

void TdmSceneSelection::bind(Binder<TdmSceneSelection>& b) {
    using T = TdmSceneSelection;
    b.field("asyncLevelLoad", &T::asyncLevelLoad);
    b.field("myAudio", &T::myAudio);
    b.field("LoadingFiller", &T::LoadingFiller).required = true;
    b.field("LoadingDailog", &T::LoadingDailog).required = true;
    b.method("SceneSelection", &T::SceneSelection);
    b.method("Loading", &T::Loading);
}

}  // namespace game
