// Ray casts through our physics API against bare Bullet ray tests on the same world (our layer
// filtering, pose checks and hit mapping should cost little on top), and the navigation build of
// a level-sized scene.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/content.h"
#include "engine/engine.h"
#include "engine/register_types.h"
#include "physics/nav_mesh.h"
#include "physics/physics_world.h"
#include "physics/register_types.h"

namespace {

using namespace sf;

// Four ray benchmarks and one navigation build run on scenes made by Level, whose constructor does
// all the set-up before any timed loop starts. The random generator has a fixed seed, so within
// one build Level(300) gives the same pieces and rays each time, which lets the times and hit
// counts be compared. The benchmarks reach the world through physics() and navigation() rather
// than through Level, so a Level must be built first and stay alive during the loop.
constexpr int kRays = 10000;

// An engine with a 100 x 100 m level: a floor and `pieces` boxes, spheres and capsules on a few
// layers, some of them kinematic bodies.
struct Level {
    // Declared before the engine that is constructed on it; members are destroyed in reverse
    // order, so the engine goes first.
    ContentLibrary content;
    std::unique_ptr<Engine> engine;
    std::vector<Vec3> origins, directions;

    explicit Level(int pieces, bool boxesOnly = false) {
        registerEngineTypes(registry());
        registerPhysicsTypes(registry());
        engine = std::make_unique<Engine>(content);
        installPhysics(*engine);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> across(-48, 48), size(0.5f, 4), height(0.5f, 4), turn(0, 360);
        GameObject& floor = engine->createObject("floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({100, 1, 100});
        for (int i = 0; i < pieces; ++i) {
            GameObject& o = engine->createObject("piece " + std::to_string(i));
            const float h = height(rng);
            // The floor is 1 m thick and centred at -0.5, so its top is at 0; a centre at half the
            // height stands a box or sphere exactly on it.
            o.transform().setPosition({across(rng), h * 0.5f, across(rng)});
            o.transform().setEulerAngles({0, turn(rng), 0});
            o.setLayer(i % 4 == 0 ? 8 : 0);
            // The last digit of i picks the shape: 300 mixed pieces make 210 boxes, 60 spheres and
            // 30 capsules.
            const int kind = boxesOnly ? 0 : i % 10;
            if (kind < 7) {
                o.addComponent<BoxCollider>().setSize({size(rng), h, size(rng)});
            } else if (kind < 9) {
                o.addComponent<SphereCollider>().setRadius(h * 0.5f);
            } else {
                auto& c = o.addComponent<CapsuleCollider>();
                c.setRadius(0.4f);
                c.setHeight(h);
            }
            // 300 mixed pieces give 12 kinematic bodies. They are all boxes, because a multiple of
            // 25 ends in 0 or 5.
            if (!boxesOnly && i % 25 == 0) o.addComponent<Rigidbody>().isKinematic = true;
        }
        engine->runFrame(1 / 60.f);
        std::uniform_real_distribution<float> up(0.2f, 3), dir(-1, 1);
        for (int i = 0; i < kRays; ++i) {
            origins.emplace_back(across(rng), up(rng), across(rng));
            // The factor 0.2 keeps the rays shallow. The small offset gives a draw of (0, 0, 0) a
            // length, since normalizing a zero vector would yield NaN.
            directions.push_back(glm::normalize(Vec3(dir(rng), dir(rng) * 0.2f, dir(rng)) + Vec3(1e-3f)));
        }
        physics().sync();
    }
};

// One iteration casts all 10,000 rays, so 1 ms in the report means 100 ns per ray.
void BM_Raycast10kOurs(benchmark::State& state) {
    Level level(300);
    PhysicsWorld& w = physics();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            const auto h = w.raycast(level.origins[size_t(i)], level.directions[size_t(i)], 60, kAllLayers);
            hits += h.has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
    // Divided by the iterations, this is hits per pass over the rays, comparable with the bare
    // Bullet figure even when the two loops ran a different number of times.
    state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast10kOurs)->Unit(benchmark::kMillisecond);

void BM_Raycast10kBareBullet(benchmark::State& state) {
    Level level(300);
    btCollisionWorld& w = physics().bulletWorld();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            // Bullet takes two end points instead of a direction and a length; the direction has
            // length 1, so the end lies 60 m away, the same reach as in the other ray benchmarks.
            const Vec3 o = level.origins[size_t(i)], to = o + level.directions[size_t(i)] * 60.0f;
            const btVector3 from(o.x, o.y, o.z), end(to.x, to.y, to.z);
            // Made anew for each ray, because the callback keeps the closest hit so far and would
            // carry it into the next test.
            btCollisionWorld::ClosestRayResultCallback cb(from, end);
            w.rayTest(from, end, cb);
            hits += cb.hasHit();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast10kBareBullet)->Unit(benchmark::kMillisecond);

// The same rays with a layer mask that skips a quarter of the pieces.
void BM_Raycast10kOursMasked(benchmark::State& state) {
    Level level(300);
    PhysicsWorld& w = physics();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            // Leaves out layer 8, which holds pieces 0, 4, 8 and so on: 75 of the 300.
            const auto h = w.raycast(level.origins[size_t(i)], level.directions[size_t(i)], 60, ~layerMask({8}));
            hits += h.has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast10kOursMasked)->Unit(benchmark::kMillisecond);

// The worst case for the pose check: something moves before every ray, so each query re-checks
// every static and kinematic collider before casting.
void BM_Raycast10kOursMoverEachRay(benchmark::State& state) {
    Level level(300);
    PhysicsWorld& w = physics();
    Transform& mover = engine().scene().roots()[1]->transform();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            // Writing the same position back counts as a move but leaves the geometry as it was,
            // so the rays still meet the same scene.
            mover.setLocalPosition(mover.localPosition());
            const auto h = w.raycast(level.origins[size_t(i)], level.directions[size_t(i)], 60, kAllLayers);
            hits += h.has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast10kOursMoverEachRay)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuildLevel(benchmark::State& state) {
    Level level(200, true);
    int polygons = 0;
    for (auto _ : state) {
        if (!navigation().build(physics())) state.SkipWithError("navigation mesh build failed");
        polygons = navigation().polygonCount();
    }
    state.counters["polygons"] = polygons;
    // The duration of the last build alone, whereas the benchmark's own time averages all
    // iterations.
    state.counters["build_ms"] = navigation().lastBuildMilliseconds();
}
BENCHMARK(BM_NavMeshBuildLevel)->Unit(benchmark::kMillisecond);

}  // namespace
