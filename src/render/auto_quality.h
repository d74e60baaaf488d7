#pragma once
// The "auto" graphics quality: watches the frame times of play and steps the renderer down
// (high, medium, low) while the slow frames (the 95th percentile over a few seconds) miss the
// 60 fps budget, and back up after a long stretch with room to spare. The thresholds apart and the
// stretch that doubles after every step up that had to be taken back keep it from flapping.
#include <string>
#include <vector>

#include "render/scene_renderer.h"

namespace sf {

struct AutoQualityTuning {
    double budget = 1.0 / 60;   // seconds a frame may take
    double headroom = 0.6;      // a good stretch keeps its p95 under this share of the budget
    double settle = 2.0;        // seconds not measured after play starts or the quality changes
    double window = 3.0;        // seconds of frames per measure
    double upAfter = 30.0;      // seconds of good measures before a step up
    double maxUpAfter = 240.0;  // the longest wait once steps up kept failing
};

class AutoQuality {
public:
    explicit AutoQuality(RenderQuality start = RenderQuality::High, AutoQualityTuning tuning = {});

    // One frame's time in seconds; true when the level changed (logged).
    bool add(double seconds);
    RenderQuality level() const { return level_; }
    // Play starts again (a scene loaded): the first seconds are not measured.
    void restart();
    double upAfter() const { return upAfter_; }

private:
    void step(RenderQuality to, double p95, const char* why);
    AutoQualityTuning tuning_;
    RenderQuality level_;
    std::vector<double> frames_;
    double settling_ = 0, windowTime_ = 0, goodTime_ = 0, upAfter_ = 0;
    bool lastWasUp_ = false;
};

// "low", "medium", "high".
const char* renderQualityName(RenderQuality q);

}  // namespace sf
