#pragma once
// A real play scene in a fresh data folder, headless: by default "GamePlay2" at level index 4, what
// the level and combat benchmarks run on; in team deathmatch, a match.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/temp_folder.h"
#include "game/profile/saved_keys.h"

namespace bench {

// A headless game on `dataDir`, quiet; throws the first content problem.
inline std::unique_ptr<sf::Game> openHeadlessGame(const std::filesystem::path& dataDir) {
    sf::GameOptions opts;
    opts.dataDir = dataDir;
    opts.echoLog = false;
    std::vector<std::string> errors;
    auto game = std::make_unique<sf::Game>(opts, errors);
    if (!errors.empty()) throw std::runtime_error(errors.front());
    return game;
}

struct PlayLevel {
    sf::TempFolder dataDir{"steelfall-bench"};
    std::unique_ptr<sf::Game> game;

    explicit PlayLevel(game::GameMode mode = game::GameMode::Classic, const char* scene = "GamePlay2") {
        game = openHeadlessGame(dataDir.path());
        game->store().setInt(game::savedKey::ModeSelection, static_cast<int>(mode));
        game->store().setInt(game::savedKey::currentLevelKey(2, game::GameMode::Classic), 4);
        game->engine().loadScene(scene);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->frame(1.0f / 60.0f);
    }
};

}  // namespace bench
