// Engine costs per frame and per load: 1,000 updating behaviours, 10,000 delayed calls, and
// instantiating a compiled scene of 2,000 objects.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "engine/behaviour.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/temp_folder.h"
#include "engine/log.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

class BenchSpinner : public Behaviour {
public:
    float angle = 0;
    int ticks = 0;
    void update() override { angle += 90.0f * engine().time().deltaTime; }
    void Tick() { ++ticks; }
    static void bind(Binder<BenchSpinner>& b) {
        b.field("angle", &BenchSpinner::angle);
        b.method("Tick", &BenchSpinner::Tick);
    }
};

void registerBenchTypes() {
    registerAllTypes();
    registry().group("bench", [](TypeRegistry& r) { r.add<BenchSpinner, Behaviour>("BenchSpinner"); });
    log().setEcho(false);
}

constexpr float kFrame = 1.0f / 60.0f;

// A world of `count` objects, each with one spinning behaviour, started.
struct Spinners {
    ContentLibrary content;
    Engine engine{content};
    std::vector<BenchSpinner*> all;
    explicit Spinners(int count) {
        for (int i = 0; i < count; ++i)
            all.push_back(&engine.createObject("Spinner " + std::to_string(i)).addComponent<BenchSpinner>());
        engine.runFrame(kFrame);
    }
};

void BM_EngineFrameWith1000Updates(benchmark::State& state) {
    registerBenchTypes();
    Spinners world(1000);
    for (auto _ : state) world.engine.runFrame(kFrame);
    benchmark::DoNotOptimize(world.all.front()->angle);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EngineFrameWith1000Updates)->Unit(benchmark::kMicrosecond);

void BM_Engine10000DelayedCallsScheduledAndFired(benchmark::State& state) {
    registerBenchTypes();
    Spinners world(1000);
    for (auto _ : state) {
        // Spread over the coming frame, so that the queue really orders them.
        for (int i = 0; i < 10000; ++i) world.all[static_cast<size_t>(i % 1000)]->invoke("Tick", (i % 16) * 0.001f);
        world.engine.runFrame(kFrame);
    }
    if (world.all.front()->ticks != static_cast<int>(state.iterations() * 10)) state.SkipWithError("calls were lost");
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Engine10000DelayedCallsScheduledAndFired)->Unit(benchmark::kMicrosecond);

// A content folder in a temporary directory: scene Big with 200 roots of 9 children each, every
// child with a text and a TimedCalls that refers to it, every root with a spinner; and an empty scene.
struct BigContent {
    sf::TempFolder folder{"steelfall-bench"};
    fs::path dir = folder.path();
    BigContent() {
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": ["Big", "Empty"]})";
        std::ofstream(dir / "scenes/Empty.json") << R"({"objects": []})";
        std::ofstream big(dir / "scenes/Big.json");
        big << R"({"objects": [)";
        for (int r = 0; r < 200; ++r) {
            const std::string root = "Root " + std::to_string(r);
            big << (r ? "," : "") << R"({"name": ")" << root << R"(", "position": [)" << r << R"(, 0, 0],)"
                << R"("components": [{"type": "BenchSpinner"}], "children": [)";
            for (int c = 0; c < 9; ++c) {
                const std::string child = "Child " + std::to_string(c);
                big << (c ? "," : "") << R"({"name": ")" << child << R"(", "components": [)"
                    << R"({"type": "Text", "fields": {"text": "label )" << r << "." << c
                    << R"(", "color": [1, 0.5, 0, 1]}},)"
                    << R"({"type": "TimedCalls", "fields": {"delay": 1, "targets": ["/)" << root << "/" << child
                    << R"("]}}]})";
            }
            big << "]}";
        }
        big << "]}";
    }
};

void BM_EngineLoadSceneOf2000Objects(benchmark::State& state) {
    registerBenchTypes();
    BigContent files;
    ContentLibrary content;
    const auto errors = content.load({files.dir});
    if (!errors.empty()) {
        state.SkipWithError(errors.front().c_str());
        return;
    }
    Engine engine(content);
    for (auto _ : state) {
        state.PauseTiming();
        engine.loadScene(1);  // unloading the previous instance is not part of the figure
        state.ResumeTiming();
        engine.loadScene(0);
    }
    if (engine.scene().find("/Root 199/Child 8") == nullptr) state.SkipWithError("the scene is incomplete");
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_EngineLoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sf
