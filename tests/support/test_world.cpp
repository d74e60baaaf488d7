/*
 * Builds an engine for a test and drives it frame by frame. The constructor registers types,
 * creates the engine with an optional in-memory store, and then brings shared state such as
 * statics, random numbers, input, audio and log to a known start. Tests add content and objects,
 * advance time through frame(), which the other time helpers call, and then read the scene or the
 * audio record.
 */
#include "support/test_world.h"

#include <cmath>

#include "app/register_all.h"
#include "audio/audio_clip.h"
#include "engine/input.h"
#include "services/analytics.h"
#include "services/register_types.h"

namespace sf::test {

namespace fs = std::filesystem;

TestWorld::TestWorld(const WorldOptions& options) {
    if (options.allTypes) registerAllTypes();
    if (options.clips) registerAudioAssets(content_);
    log().setEcho(false);
    if (options.store) store_ = Store::inMemory();
    engine_ = std::make_unique<Engine>(content_);
    engine_->setStore(store_.get());
    if (options.physics) installPhysics(*engine_);
    installServices(*engine_);  // tweens move with the frames
    resetStatics();
    random().seed(options.seed);
    analytics().clear();
    audio().clearRecord();
    audio().setGlobalVolume(1);
    input() = InputState{};
    log().clear();
}

TestWorld::~TestWorld() {
    // The engine goes first, so anything its teardown leaves in the statics is reset below.
    engine_.reset();
    // What the game keeps between scenes must not leak into the next test.
    resetStatics();
    audio().setGlobalVolume(1);
}

void TestWorld::writeJson(const fs::path& relative, const nlohmann::json& doc) const {
    folder_.write(relative.string(), doc.dump(1));
}

void TestWorld::linkGameAudio() const {
    fs::create_directory_symlink(fs::path(STEELFALL_SOURCE_CONTENT) / "audio", contentDir() / "audio");
}

bool TestWorld::loadContent(std::vector<fs::path> dirs) {
    if (dirs.empty()) dirs.push_back(contentDir());
    const auto errors = content_.load(dirs);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    return errors.empty();
}

void TestWorld::load(const std::string& scene) {
    // ASSERT leaves only load(), so after a missing scene the caller still runs on.
    ASSERT_TRUE(engine_->loadScene(scene)) << "no scene " << scene;
    frame();
}

void TestWorld::frame(float dt) {
    engine_->runFrame(dt);
    // Comes after the frame, so that the frame sees the input a test set before it.
    input().endFrame();
}

void TestWorld::frames(int n, float fps) {
    for (int i = 0; i < n; ++i) frame(1.0f / fps);
}

// Rounds to whole frames at 60 a second: 0.25 gives 15, while 0.005 gives 0.3 and so no frame at
// all.
void TestWorld::seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }

void TestWorld::runFor(double seconds, float dt) {
    // The last step is cut to fit: 0.05 with dt 0.02 runs 0.02, 0.02 and 0.01. The small limit
    // keeps float rounding from adding a tiny extra frame. dt must be above zero, or the loop does
    // not end.
    while (seconds > 1e-9) {
        const float step = static_cast<float>(std::min<double>(dt, seconds));
        frame(step);
        seconds -= step;
    }
}

GameObject& TestWorld::at(const std::string& path) {
    GameObject* o = engine_->scene().find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

GameObject& TestWorld::make(const std::string& name, Vec3 position, GameObject* parent) {
    GameObject& o = engine_->createObject(name, parent);
    o.transform().setPosition(position);
    return o;
}

GameObject& TestWorld::dormant(const std::string& name, GameObject* parent) {
    GameObject& o = engine_->createObject(name, parent);
    o.setActive(false);
    return o;
}

GameObject& TestWorld::box(const std::string& name, Vec3 centre, Vec3 size, int layer, GameObject* parent) {
    GameObject& o = make(name, centre, parent);
    o.setLayer(layer);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
}

const AudioClip* TestWorld::clip(const std::string& name) const {
    const auto* c = content_.get<AudioClip>(name);
    if (!c) throw std::runtime_error("no clip " + name);
    return c;
}

const AudioClip* TestWorld::fakeClip(const std::string& name) {
    auto c = std::make_unique<AudioClip>();
    c->name = name;
    c->sampleRate = 22050;
    c->channels = 1;
    // 2205 samples at 22050 a second are the 0.1 seconds set as the length.
    c->samples.assign(2205, 1000);
    c->length = 0.1f;
    // The world keeps the clip, so the pointer returned is good only while the world lives.
    fakeClips_.push_back(std::move(c));
    return fakeClips_.back().get();
}

int TestWorld::soundStarts(const std::string& clipName) const {
    int n = 0;
    for (const std::string& s : audio().started()) n += s == clipName;
    return n;
}

}  // namespace sf::test
