#pragma once
// A bare engine with an in-memory store and hand-made clips: enough to run the HUD behaviours
// frame by frame without any scene content.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "audio/audio_system.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"

namespace sf::test {

class HudTest : public ::testing::Test {
protected:
    HudTest() {
        registerAllTypes();
        resetStatics();
        audio().clearRecord();
        audio().setGlobalVolume(1);
        log().setEcho(false);
        log().clear();
        random().seed(1);
        engine_ = std::make_unique<Engine>(content_);
        store_ = Store::inMemory();
        engine_->setStore(store_.get());
    }
    ~HudTest() override {
        engine_.reset();
        resetStatics();
        audio().setGlobalVolume(1);
    }

    Engine& eng() { return *engine_; }
    Store& store() { return *store_; }

    // An object that starts inactive, so fields can be set before its components wake.
    GameObject& dormant(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = engine_->createObject(name, parent);
        o.setActive(false);
        return o;
    }

    const AudioClip* clip(const std::string& name) {
        auto c = std::make_unique<AudioClip>();
        c->name = name;
        c->sampleRate = 22050;
        c->channels = 1;
        c->samples.assign(2205, 1000);
        c->length = 0.1f;
        clips_.push_back(std::move(c));
        return clips_.back().get();
    }

    // Runs frames of `dt` real seconds until `seconds` have passed (the last one may be shorter).
    void runFor(double seconds, float dt = 1.0f / 60) {
        while (seconds > 1e-9) {
            const float step = static_cast<float>(std::min<double>(dt, seconds));
            engine_->runFrame(step);
            seconds -= step;
        }
    }

    int startsOf(const std::string& name) const {
        int n = 0;
        for (const auto& s : audio().started()) n += s == name;
        return n;
    }

private:
    ContentLibrary content_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Store> store_;
    std::vector<std::unique_ptr<AudioClip>> clips_;
};

}  // namespace sf::test
