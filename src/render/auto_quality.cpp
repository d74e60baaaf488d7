/*
 * Collects frame times into windows and moves the quality one level at a time by each window's
 * 95th percentile. A window over budget steps down at once, while stepping up needs enough good
 * windows in a row. Every step starts a settling time in which frames are not counted.
 */
#include "render/auto_quality.h"

#include <algorithm>
#include <cstdio>

#include "engine/log.h"

namespace sf {

const char* renderQualityName(RenderQuality q) {
    return q == RenderQuality::Low ? "low" : q == RenderQuality::Medium ? "medium" : "high";
}

AutoQuality::AutoQuality(RenderQuality start, AutoQualityTuning tuning)
    : tuning_(tuning), level_(start), settling_(tuning.settle), upAfter_(tuning.upAfter) {}

// The level and the learned wait before a step up survive a restart.
void AutoQuality::restart() {
    frames_.clear();
    windowTime_ = goodTime_ = 0;
    settling_ = tuning_.settle;
}

bool AutoQuality::add(double seconds) {
    if (settling_ > 0) {
        settling_ -= seconds;  // loading hitches and the new programs' first frames
        return false;
    }
    frames_.push_back(seconds);
    windowTime_ += seconds;
    if (windowTime_ < tuning_.window) return false;
    // Of 150 frames this picks index 142, so the slowest seven are ignored.
    const size_t at = std::min(frames_.size() - 1, static_cast<size_t>(static_cast<double>(frames_.size()) * 0.95));
    std::nth_element(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(at), frames_.end());
    const double p95 = frames_[at], measured = windowTime_;
    frames_.clear();
    windowTime_ = 0;
    const int level = static_cast<int>(level_);
    if (p95 > tuning_.budget) {
        goodTime_ = 0;
        if (level == 0) return false;
        // A step up that did not hold: wait twice as long before the next one.
        if (lastWasUp_) upAfter_ = std::min(upAfter_ * 2, tuning_.maxUpAfter);
        lastWasUp_ = false;
        step(static_cast<RenderQuality>(level - 1), p95, "over");
        return true;
    }
    // By default a p95 between 10 and 16.7 ms changes nothing but ends the good stretch.
    if (p95 > tuning_.budget * tuning_.headroom) {
        goodTime_ = 0;  // a good stretch is one without a break
        return false;
    }
    goodTime_ += measured;
    if (goodTime_ < upAfter_ || level_ == RenderQuality::High) return false;
    lastWasUp_ = true;
    step(static_cast<RenderQuality>(level + 1), p95, "well under");
    return true;
}

void AutoQuality::step(RenderQuality to, double p95, const char* why) {
    char line[160];
    std::snprintf(line, sizeof line, "quality: auto %s %s to %s (p95 %.1f ms, %s the %.1f ms budget)",
                  to < level_ ? "steps down from" : "steps up from", renderQualityName(level_), renderQualityName(to),
                  p95 * 1000, why, tuning_.budget * 1000);
    // Logged before level_ changes, because the line names the old level.
    log().write(line);
    level_ = to;
    goodTime_ = 0;
    settling_ = tuning_.settle;
}

}  // namespace sf
