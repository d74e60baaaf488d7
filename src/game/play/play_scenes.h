#pragma once
// The four play scenes, one per environment, and the saved-state keys and analytics names that
// go with each: a stem key ("CurrentLevel", "UnlockedLevels") gets the environment's suffix and,
// in any mode but classic, "_zombie".
#include <string>
#include <string_view>

namespace game {

struct PlayScene {
    const char* scene;      // "GamePlay2"
    const char* suffix;     // "_2"
    const char* analytics;  // "CC-Level "
};

inline constexpr PlayScene kPlayScenes[] = {
    {"GamePlay", "", "CM-Level "},
    {"GamePlay2", "_2", "CC-Level "},
    {"GamePlay3", "_3", "JR-Level "},
    {"GamePlay4", "_4", "CH-Level "},
};
inline constexpr int kPlaySceneCount = 4;

// 0..3 for the play scene of that name, -1 for any other scene.
int playSceneIndex(std::string_view sceneName);
// The progression key of `stem` for play scene `index` and game `mode` (0 classic, else zombie).
std::string progressionKey(std::string_view stem, int index, int mode);
// "CM-Level 3", "CM-Level Completed 3", "CM-Level Failed 3": started, won and lost events.
std::string levelEventName(int index, int levelNo);
std::string levelResultEventName(int index, bool won, int levelNo);

}  // namespace game
