#pragma once
// The four play scenes, one per environment, and the analytics names that go with each; the
// second campaign's play scene; where each play scene keeps its level index and unlocked count.
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/game_mode.h"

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

// The second campaign: one play scene of its own levels, played with the classic rules whatever
// mode the menu stored last, and two keys of its own.
inline constexpr const char* kSecondCampaignScene = "GamePlay_2";
bool isSecondCampaign(std::string_view sceneName);

// 0..3 for the play scene of that name, -1 for any other scene (the second campaign included).
int playSceneIndex(std::string_view sceneName);
// "CM-Level 3", "CM-Level Completed 3", "CM-Level Failed 3": started, won and lost events.
std::string levelEventName(int index, int levelNo);
std::string levelResultEventName(int index, bool won, int levelNo);

// The keys a play scene's level rules read and write: the level index to play and the unlocked
// count it raises on a win.
struct LevelKeys {
    std::string currentLevel;
    std::string unlockedLevels;
};
// For an environment's play scene in `mode`, or the second campaign's (any mode); nullopt for a
// scene that is no play scene.
std::optional<LevelKeys> levelKeysOf(std::string_view sceneName, GameMode mode);

}  // namespace game
