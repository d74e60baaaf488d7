// A team match: one frame with ten bots fighting each other and the player, and a whole
// 150-second match played headless to its final panel.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/engine.h"
#include "play_level.h"

namespace {

constexpr game::GameMode kTeamMatch = game::GameMode::TeamDeathmatch;
constexpr float kFrame = 1.0f / 60.0f;

size_t liveOf(sf::Game& g, const char* type) { return g.engine().liveComponents(*sf::registry().find(type)).size(); }

void BM_TeamMatchFrameWith10Bots(benchmark::State& state) {
    bench::PlayLevel match(kTeamMatch, "GamePlay2");
    match.frames(1);
    // A tenth bot beside the five foes.
    if (const sf::Template* t = match.game->content().findTemplate("foe_bot"))
        match.game->engine().instantiate(*t, sf::Vec3(25, 0, 0), sf::Quat(1, 0, 0, 0));
    // Into the fighting, which then goes on for the rest of the match.
    match.frames(20 * 60);
    for (auto _ : state) match.game->frame(kFrame);
    state.counters["bots"] = static_cast<double>(liveOf(*match.game, "MultiplayerCustom"));
}
BENCHMARK(BM_TeamMatchFrameWith10Bots)->Unit(benchmark::kMicrosecond);

// Argument: frames per second of game time (the physics step stays 0.02 s).
void BM_WholeTeamMatchHeadless(benchmark::State& state) {
    const float frame = 1.0f / static_cast<float>(state.range(0));
    double played = 0, spent = 0;
    for (auto _ : state) {
        bench::PlayLevel match(kTeamMatch, "GamePlay3");
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        sf::GameObject* panel = match.game->engine().scene().find("Canvas/TDMPanel");
        while (panel && !panel->activeInHierarchy() && frames * frame < 200) {
            match.game->frame(frame);
            ++frames;
        }
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        played += frames * frame;
    }
    state.counters["times_real_time"] = spent > 0 ? played / spent : 0;
}
BENCHMARK(BM_WholeTeamMatchHeadless)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(60)->Arg(20);

}  // namespace
