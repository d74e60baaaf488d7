/*
 * Builds the saved keys that vary by environment, mode or gun: CurrentLevel for environment 3 in
 * zombie mode becomes CurrentLevel_3_zombie, while environment 1 in classic keeps the bare stem.
 */
#include "game/profile/saved_keys.h"

namespace game::savedKey {

std::string progressionKey(std::string_view stem, int environment, GameMode mode) {
    std::string key(stem);
    if (environment > 1) {
        key += '_';
        key += std::to_string(environment);
    }
    if (mode != GameMode::Classic) key += "_zombie";
    return key;
}

std::string gunOwnedKey(int gun) {
    std::string key(1, 'g');
    key += std::to_string(gun);
    return key;
}

}  // namespace game::savedKey
