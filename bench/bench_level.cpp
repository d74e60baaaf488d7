// One frame of a running level: the real play scene with its full HUD, clocks and sound, and ten
// enemies alive. Game work only (headless, no renderer).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <btBulletCollisionCommon.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "frame_stats.h"
#include "play_level.h"
#include "engine/log.h"
#include "physics/physics_world.h"

namespace {

struct RunningLevel : bench::PlayLevel {
    explicit RunningLevel(const std::vector<const char*>& extraEnemies) {
        frames(1);
        // The player stands the fire for the whole run, so the level keeps fighting.
        const sf::TypeInfo* player = sf::registry().find("FpsPlayer");
        for (sf::Component* c : game->engine().liveComponents(*player)) {
            const sf::FieldInfo* f = player->field("hitPoints");
            f->set(*c, sf::Value(1e30f));
        }
        // Past the briefing and the first wave.
        frames(4 * 60);
        int k = 0;
        for (const char* name : extraEnemies) {
            const sf::Template* t = game->content().findTemplate(name);
            if (!t) throw std::runtime_error(std::string("no template ") + name);
            game->engine().instantiate(*t, sf::Vec3(-20.0f + 6.0f * k++, 0, 40), sf::Quat(1, 0, 0, 0));
        }
        frames(10);
    }
};

void BM_LevelFrameWithHudAnd10Enemies(benchmark::State& state) {
    // The first wave brings 3; seven more make ten.
    RunningLevel level({"robot_scout", "robot_trooper", "robot_heavy", "robot_scout", "robot_trooper", "robot_heavy",
                        "robot_scout"});
    bench::FrameStats stats;
    for (auto _ : state) stats.time([&] { level.game->frame(1.0f / 60.0f); });
    stats.report(state);
    const sf::TypeInfo* fighter = sf::registry().find("SpawnLocation");
    state.counters["enemies"] = static_cast<double>(level.game->engine().liveComponents(*fighter).size());
}
BENCHMARK(BM_LevelFrameWithHudAnd10Enemies)->Unit(benchmark::kMicrosecond);

// The same level played headless as fast as it goes for a minute of game time, from the scene
// load on: how many times real time, and the process's peak memory (run it in a process of its own).
void BM_HeadlessLevelWith10Enemies(benchmark::State& state) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kFrames = 60 * 60;
    double played = 0, spent = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RunningLevel level({"robot_scout", "robot_trooper", "robot_heavy", "robot_scout", "robot_trooper",
                            "robot_heavy", "robot_scout"});
        level.frames(kFrames);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        played += (kFrames + 4 * 60 + 11) * kFrame;
    }
    state.counters["times_real_time"] = spent > 0 ? played / spent : 0;
    state.counters["peak_mb"] = bench::peakMegabytes();
}
BENCHMARK(BM_HeadlessLevelWith10Enemies)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10,000 ray casts from the player's compound in all directions, against the whole play scene:
// through our queries and as bare Bullet ray tests on the same world, in the same run.
struct PlaySceneRays {
    static constexpr int kRays = 10'000;
    RunningLevel level{{}};
    std::vector<sf::Vec3> origins, directions;
    PlaySceneRays() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> across(-12, 12), up(0.5f, 2.5f), dir(-1, 1);
        for (int i = 0; i < kRays; ++i) {
            origins.emplace_back(across(rng), up(rng), across(rng));
            directions.push_back(glm::normalize(sf::Vec3(dir(rng), dir(rng) * 0.3f, dir(rng)) + sf::Vec3(1e-3f)));
        }
    }
};

void BM_PlaySceneRaycast10kOurs(benchmark::State& state) {
    PlaySceneRays rays;
    sf::PhysicsWorld& w = sf::physics();
    int hits = 0;
    for (auto _ : state)
        for (int i = 0; i < PlaySceneRays::kRays; ++i)
            hits += w.raycast(rays.origins[size_t(i)], rays.directions[size_t(i)], 60, sf::kAllLayers).has_value();
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_PlaySceneRaycast10kOurs)->Unit(benchmark::kMillisecond);

void BM_PlaySceneRaycast10kBareBullet(benchmark::State& state) {
    PlaySceneRays rays;
    btCollisionWorld& w = sf::physics().bulletWorld();
    int hits = 0;
    for (auto _ : state)
        for (int i = 0; i < PlaySceneRays::kRays; ++i) {
            const sf::Vec3 o = rays.origins[size_t(i)], to = o + rays.directions[size_t(i)] * 60.0f;
            const btVector3 from(o.x, o.y, o.z), end(to.x, to.y, to.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, end);
            w.rayTest(from, end, cb);
            hits += cb.hasHit();
        }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_PlaySceneRaycast10kBareBullet)->Unit(benchmark::kMillisecond);

}  // namespace
