#pragma once
// One level played to its end by the autoplay bot, from a fresh profile, and what came of it.
#include <cstdint>
#include <filesystem>
#include <string>

namespace sf {

class Game;

enum class PlayMode { Classic = 0, Zombie = 1 };
const char* modeName(PlayMode m);

struct LevelRun {
    PlayMode mode = PlayMode::Classic;
    int environment = 1;  // 1..4
    int level = 0;        // level index, 0-based
    std::string skill;    // novice, average, expert
    uint64_t seed = 1;
};

struct RunResult {
    bool won = false;
    float seconds = 0;      // game time to the winning kill, or to the death or the time limit
    float damageTaken = 0;  // hit points lost
    int shots = 0;
    int hits = 0;           // shots that struck a live fighter
    int kills = 0;
};

// The gun a player has in hand on that level: the pistol of a fresh profile at first, then what
// the coins of the earlier levels buy.
int loadoutGun(int level);

// Plays `run` in `game` (restarted on `dataDir`), for at most `timeLimit` seconds of game time.
RunResult playLevel(Game& game, const LevelRun& run, const std::filesystem::path& dataDir, float timeLimit);

}  // namespace sf
