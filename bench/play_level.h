#pragma once
// The real "GamePlay2" at level index 4, in a fresh data folder, headless: what the level and
// combat benchmarks run on.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/temp_folder.h"
#include "game/profile/saved_keys.h"

namespace bench {

struct PlayLevel {
    sf::TempFolder dataDir{"steelfall-bench"};
    std::unique_ptr<sf::Game> game;

    PlayLevel() {
        sf::GameOptions opts;
        opts.dataDir = dataDir.path();
        opts.echoLog = false;
        std::vector<std::string> errors;
        game = std::make_unique<sf::Game>(opts, errors);
        if (!errors.empty()) throw std::runtime_error(errors.front());
        game->store().setInt(game::savedKey::ModeSelection, static_cast<int>(game::GameMode::Classic));
        game->store().setInt(game::savedKey::currentLevelKey(2, game::GameMode::Classic), 4);
        game->engine().loadScene("GamePlay2");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->frame(1.0f / 60.0f);
    }
};

}  // namespace bench
