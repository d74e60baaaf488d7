/*
 * Turns a scene name into a row of the play scene table, and the row into event names or a pair of
 * saved keys. The second campaign has no row there, so levelKeysOf has to test for it before the
 * lookup.
 */
#include "game/play/play_scenes.h"

#include "game/profile/saved_keys.h"

namespace game {

bool isSecondCampaign(std::string_view sceneName) { return sceneName == kSecondCampaignScene; }

int playSceneIndex(std::string_view sceneName) {
    for (int i = 0; i < kPlaySceneCount; ++i)
        if (sceneName == kPlayScenes[i].scene) return i;
    return -1;
}

// The index must come from a successful playSceneIndex; it is used unchecked.
std::string levelEventName(int index, int levelNo) { return kPlayScenes[index].analytics + std::to_string(levelNo); }

std::string levelResultEventName(int index, bool won, int levelNo) {
    return std::string(kPlayScenes[index].analytics) + (won ? "Completed " : "Failed ") + std::to_string(levelNo);
}

std::optional<LevelKeys> levelKeysOf(std::string_view sceneName, GameMode mode) {
    if (isSecondCampaign(sceneName))
        return LevelKeys{std::string(savedKey::DezorudCurrentLevel), std::string(savedKey::DezorudUnlockedLevels)};
    const int row = playSceneIndex(sceneName);
    if (row < 0) return std::nullopt;
    // Keys go by the table's environment number, not by the row: row 1 gives environment 2.
    const int environment = kPlayScenes[row].environment;
    return LevelKeys{savedKey::currentLevelKey(environment, mode), savedKey::unlockedLevelsKey(environment, mode)};
}

}  // namespace game
