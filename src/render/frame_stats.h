#pragma once
// Frame times of the window: the overlay's figures and the summary a timed run prints.
#include <string>
#include <vector>

namespace sf {

class FrameStats {
public:
    void add(double seconds) { times_.push_back(seconds); }
    size_t count() const { return times_.size(); }
    // Mean over the last `window` frames (all when 0), seconds.
    double mean(size_t window = 0) const;
    // The frame time that `p` (0..1) of the frames stay under, over the last `window` frames.
    double percentile(double p, size_t window = 0) const;
    double fps(size_t window = 0) const {
        const double m = mean(window);
        return m > 0 ? 1.0 / m : 0;
    }

private:
    std::vector<double> times_;
};

// Peak resident memory of this process, megabytes.
double peakResidentMegabytes();
// Seconds since this process started.
double secondsSinceProcessStart();

}  // namespace sf
