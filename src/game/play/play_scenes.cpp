#include "game/play/play_scenes.h"

namespace game {

int playSceneIndex(std::string_view sceneName) {
    for (int i = 0; i < kPlaySceneCount; ++i)
        if (sceneName == kPlayScenes[i].scene) return i;
    return -1;
}

std::string levelEventName(int index, int levelNo) { return kPlayScenes[index].analytics + std::to_string(levelNo); }

std::string levelResultEventName(int index, bool won, int levelNo) {
    return std::string(kPlayScenes[index].analytics) + (won ? "Completed " : "Failed ") + std::to_string(levelNo);
}

}  // namespace game
