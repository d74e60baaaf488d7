// The real window on software GL (run under Xvfb, e.g. through tools/measure_window.sh --load):
// the main menu's frame time with its live background scene, then the menu's asynchronous load of
// "GamePlay2" and the slowest frame from the load's start to the first second of play, and the
// frame that replaced the scene and drew the new one first (the load's own cost, apart from the
// menu's frame time). A frame is the interval from one frame's start to the next, swap included,
// as a player sees it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_window.h"
#include "engine/engine.h"
#include "engine/temp_folder.h"
#include "frame_stats.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettle = 30;       // the window and the menu's first frames (fonts, textures)
constexpr int kMenuFrames = 300;  // measured in the menu before the load starts
constexpr int kPlayFrames = 60;   // the first second of play counts for the load too

void BM_WindowMenuToGamePlay2(benchmark::State& state) {
    for (auto _ : state) {
        sf::TempFolder data{"steelfall-bench-window"};
        sf::GameOptions opts;
        opts.dataDir = data.path();
        opts.headless = false;
        opts.echoLog = false;
        std::vector<std::string> errors;
        sf::Game game(opts, errors);
        if (!errors.empty() || !game.launch("MainMenu")) {
            state.SkipWithError(errors.empty() ? "no MainMenu scene" : errors.front().c_str());
            return;
        }
        bench::FrameStats menu;
        double slowestLoadFrame = 0, loadMs = 0, switchFrame = 0;
        int loadStart = -1, playSince = -1;
        std::optional<Clock::time_point> previous;
        Clock::time_point loadBegan;
        sf::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.frames = kSettle + kMenuFrames + 600;  // the load must end well within this
        o.beforeFrame = [&](int frame) {
            const auto now = Clock::now();
            const double lastMs = previous ? std::chrono::duration<double, std::milli>(now - *previous).count() : 0;
            if (previous && frame - 1 > kSettle) {
                if (loadStart < 0) menu.add(lastMs * 1000);
                else slowestLoadFrame = std::max(slowestLoadFrame, lastMs);
            }
            previous = now;
            sf::Engine& engine = game.engine();
            if (frame == kSettle + kMenuFrames + 1) {
                loadStart = frame;
                loadBegan = now;
                engine.loadSceneAsync("GamePlay2");
            }
            if (loadStart > 0 && playSince < 0 && engine.scene().name() == "GamePlay2") {
                playSince = frame;
                switchFrame = lastMs;  // the frame just ended built the scene and drew it
                loadMs = std::chrono::duration<double, std::milli>(now - loadBegan).count();
            }
            if (playSince > 0 && frame - playSince >= kPlayFrames) engine.quit();
        };
        if (sf::runWindowed(game, o) != 0) {
            state.SkipWithError("the window did not run (no display? run under xvfb-run)");
            return;
        }
        if (playSince < 0) {
            state.SkipWithError("GamePlay2 was never reached");
            return;
        }
        menu.report(state);
        state.counters["load_ms"] = loadMs;
        state.counters["load_slowest_frame_ms"] = slowestLoadFrame;
        state.counters["load_switch_frame_ms"] = switchFrame;
    }
}
BENCHMARK(BM_WindowMenuToGamePlay2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
