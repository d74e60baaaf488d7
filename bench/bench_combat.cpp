// One frame of a level in the middle of a fight: the real play scene, 8 to 128 FPS-kit fighters
// around the player, all of them seeing it, moving on the navigation mesh and shooting with
// NPCAttack. Game work only (headless, no renderer). Nobody dies, so the frame stays a fight.
// Run one case per process (--benchmark_filter) for figures free of the earlier cases' heap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame_stats.h"
#include "play_level.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_enemy_ai.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/gameplay_hooks_install.h"

namespace {

constexpr float kEndless = 1e9f;

struct Fight : bench::PlayLevel {
    sf::FpsPlayer* player = nullptr;

    explicit Fight(int fighters) {
        frames(3 * 60);  // past the briefing and the first wave
        player = sf::findPlayer();
        if (!player) throw std::runtime_error("no player in GamePlay2");
        keepAlive();
        // Ranged robots at the edge of their range, zombies close in, in a ring round the player.
        const char* kinds[] = {"robot_scout", "robot_trooper", "zombie_walker", "zombie_runner"};
        const sf::Vec3 centre = player->transform().position();
        int made = static_cast<int>(sf::FpsEnemyAI::all().size());
        for (int k = 0; made < fighters; ++k) {
            const sf::Template* t = game->content().findTemplate(kinds[k % 4]);
            if (!t) throw std::runtime_error(std::string("no template ") + kinds[k % 4]);
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(fighters);
            const float r = k % 4 < 2 ? 14.0f : 6.0f;
            const sf::Vec3 at = centre + sf::Vec3(r * std::sin(a), 0, r * std::cos(a));
            game->engine().instantiate(*t, at, sf::lookRotation(centre - at));
            made = static_cast<int>(sf::FpsEnemyAI::all().size());
        }
        for (int i = 0; i < 30; ++i) frame();
    }
    // The fight goes on: no side runs out of hit points.
    void keepAlive() {
        player->hitPoints = kEndless;
        for (sf::Component* c : game->engine().liveComponents(sf::registry().of<sf::CharacterDamageReceiver>())) {
            auto* r = static_cast<sf::CharacterDamageReceiver*>(c);
            if (r->alive()) r->hitPoints = kEndless;
        }
    }
    void frame() {
        keepAlive();
        game->frame(1.0f / 60.0f);
    }
};

// Argument: the number of fighters.
void BM_CombatFrame(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    int attacksBefore = 0;
    for (auto* ai : sf::FpsEnemyAI::all()) attacksBefore += ai->attacks;
    bench::FrameStats stats;
    for (auto _ : state) stats.time([&] { fight.frame(); });
    stats.report(state);
    int fighting = 0, attacks = 0;
    for (auto* ai : sf::FpsEnemyAI::all()) {
        if (ai->target()) ++fighting;
        attacks += ai->attacks;
    }
    state.counters["fighters"] = static_cast<double>(sf::FpsEnemyAI::all().size());
    state.counters["fighting"] = fighting;
    state.counters["attacks"] = benchmark::Counter(attacks - attacksBefore, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128);

}  // namespace
