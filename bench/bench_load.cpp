// The menu's road into a level: from "MainMenu", the asynchronous load of a play scene until the
// level runs. Wall time of the whole load and its slowest frame; cold (a fresh data folder each
// time) and warm (the same data folder, as on a player's second visit). The slowest frame also covers
// the first second of play. Before all that, the game's own start: content read and checked.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "frame_stats.h"
#include "play_level.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Argument: 1 keeps the data folder (and what the game stored in it) from one load to the next.
void BM_LoadFromMainMenu(benchmark::State& state, const std::string& scene) {
    const bool warm = state.range(0) != 0;
    std::unique_ptr<bench::PlayLevel> menu;
    bench::FrameStats loads;
    double slowestFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!menu || !warm) {
            // One game at a time: the engine's services are the process's.
            menu.reset();
            menu = std::make_unique<bench::PlayLevel>(game::GameMode::Classic, "MainMenu");
        }
        menu->game->engine().loadScene("MainMenu");
        menu->frames(2);
        state.ResumeTiming();
        sf::Engine& engine = menu->game->engine();
        const auto start = Clock::now();
        const auto op = engine.loadSceneAsync(scene);
        if (!op) {
            state.SkipWithError((scene + " could not be loaded").c_str());
            break;
        }
        // Until the level has run its first frame.
        int frames = 0;
        while ((!op->isDone || engine.scene().name() != scene) && frames < 600) {
            const auto frameStart = Clock::now();
            menu->game->frame(1.0f / 60.0f);
            slowestFrame = std::max(slowestFrame, millisSince(frameStart));
            ++frames;
        }
        const auto frameStart = Clock::now();
        menu->game->frame(1.0f / 60.0f);
        slowestFrame = std::max(slowestFrame, millisSince(frameStart));
        loads.add(millisSince(start) * 1000.0);
        // The first second of play counts for the slowest frame too: what the level sets up at
        // its first query (the navigation mesh) must not hitch there instead.
        state.PauseTiming();
        for (int i = 0; i < 60; ++i) {
            const auto playStart = Clock::now();
            menu->game->frame(1.0f / 60.0f);
            slowestFrame = std::max(slowestFrame, millisSince(playStart));
        }
        state.ResumeTiming();
    }
    loads.report(state);
    state.counters["slowest_frame_ms"] = slowestFrame;
}
// The first environment, and the second, which the classic road reaches after its cutscene.
BENCHMARK_CAPTURE(BM_LoadFromMainMenu, GamePlay, std::string("GamePlay"))
    ->Unit(benchmark::kMillisecond)->Iterations(8)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_LoadFromMainMenu, GamePlay2, std::string("GamePlay2"))
    ->Unit(benchmark::kMillisecond)->Iterations(8)->Arg(0)->Arg(1);

// A headless game opened on a fresh data folder and closed again: reading and compiling every
// content file, the engine's layers and the saved state, before any scene loads.
void BM_GameStart(benchmark::State& state) {
    for (auto _ : state) {
        sf::TempFolder dataDir{"steelfall-bench"};
        benchmark::DoNotOptimize(bench::openHeadlessGame(dataDir.path()));
    }
}
BENCHMARK(BM_GameStart)->Unit(benchmark::kMillisecond);

}  // namespace
