// One frame of a running level: the real play scene with its full HUD, clocks and sound, and ten
// enemies alive. Game work only (headless, no renderer).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/log.h"
#include "engine/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct RunningLevel {
    sf::TempFolder dataDir{"steelfall-bench"};
    std::unique_ptr<sf::Game> game;

    explicit RunningLevel(const std::vector<const char*>& extraEnemies) {
        sf::GameOptions opts;
        opts.dataDir = dataDir.path();
        opts.echoLog = false;
        std::vector<std::string> errors;
        game = std::make_unique<sf::Game>(opts, errors);
        if (!errors.empty()) throw std::runtime_error(errors.front());
        game->store().setInt("ModeSelection", 0);
        game->store().setInt("CurrentLevel_2", 4);
        game->engine().loadScene("GamePlay2");
        game->frame(1.0f / 60.0f);
        // The player stands the fire for the whole run, so the level keeps fighting.
        const sf::TypeInfo* player = sf::registry().find("FpsPlayer");
        for (sf::Component* c : game->engine().liveComponents(*player)) {
            const sf::FieldInfo* f = player->field("hitPoints");
            f->set(*c, sf::Value(1e30f));
        }
        // Past the briefing and the first wave.
        for (int i = 0; i < 4 * 60; ++i) game->frame(1.0f / 60.0f);
        int k = 0;
        for (const char* name : extraEnemies) {
            const sf::Template* t = game->content().findTemplate(name);
            if (!t) throw std::runtime_error(std::string("no template ") + name);
            game->engine().instantiate(*t, sf::Vec3(-20.0f + 6.0f * k++, 0, 40), sf::Quat(1, 0, 0, 0));
        }
        for (int i = 0; i < 10; ++i) game->frame(1.0f / 60.0f);
    }
};

void BM_LevelFrameWithHudAnd10Enemies(benchmark::State& state) {
    // The first wave brings 3; seven more make ten.
    RunningLevel level({"robot_scout", "robot_trooper", "robot_heavy", "robot_scout", "robot_trooper", "robot_heavy",
                        "robot_scout"});
    for (auto _ : state) level.game->frame(1.0f / 60.0f);
    const sf::TypeInfo* fighter = sf::registry().find("SpawnLocation");
    state.counters["enemies"] = static_cast<double>(level.game->engine().liveComponents(*fighter).size());
}
BENCHMARK(BM_LevelFrameWithHudAnd10Enemies)->Unit(benchmark::kMicrosecond);

}  // namespace
