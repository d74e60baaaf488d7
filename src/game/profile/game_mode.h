#pragma once
// The game mode the main menu stores under "ModeSelection".
namespace game {

enum class GameMode { Classic = 0, Zombie = 1, TeamDeathmatch = 2 };

// The mode a stored value plays: the rules choose between classic and zombie by "is it 0", so any
// value but 0 and 2 (an old or edited save) plays as zombie.
constexpr GameMode gameModeOf(int stored) {
    if (stored == static_cast<int>(GameMode::Classic)) return GameMode::Classic;
    if (stored == static_cast<int>(GameMode::TeamDeathmatch)) return GameMode::TeamDeathmatch;
    return GameMode::Zombie;
}

}  // namespace game
