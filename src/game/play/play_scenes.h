#pragma once
// The four play scenes, one per environment, and the analytics names that go with each.
#include <string>
#include <string_view>

namespace game {

struct PlayScene {
    const char* scene;      // "GamePlay2"
    int environment;        // 2: the one its progression keys are kept for
    const char* analytics;  // "CC-Level "
};

inline constexpr PlayScene kPlayScenes[] = {
    {"GamePlay", 1, "CM-Level "},
    {"GamePlay2", 2, "CC-Level "},
    {"GamePlay3", 3, "JR-Level "},
    {"GamePlay4", 4, "CH-Level "},
};
inline constexpr int kPlaySceneCount = 4;

// 0..3 for the play scene of that name, -1 for any other scene.
int playSceneIndex(std::string_view sceneName);
// "CM-Level 3", "CM-Level Completed 3", "CM-Level Failed 3": started, won and lost events.
std::string levelEventName(int index, int levelNo);
std::string levelResultEventName(int index, bool won, int levelNo);

}  // namespace game
