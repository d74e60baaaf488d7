/*
 * Keeps frame durations in the order they were added and derives averages and percentiles over the
 * newest ones; two free functions ask the system for the process's peak memory and age.
 */
#include "render/frame_stats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sf {

double FrameStats::mean(size_t window) const {
    if (times_.empty()) return 0;
    const size_t n = window == 0 ? times_.size() : std::min(window, times_.size());
    double s = 0;
    for (size_t i = times_.size() - n; i < times_.size(); ++i) s += times_[i];
    return s / static_cast<double>(n);
}

double FrameStats::percentile(double p, size_t window) const {
    if (times_.empty()) return 0;
    const size_t n = window == 0 ? times_.size() : std::min(window, times_.size());
    // Sorting a copy keeps times_ in order of arrival, which the windows depend on.
    std::vector<double> v(times_.end() - static_cast<std::ptrdiff_t>(n), times_.end());
    std::sort(v.begin(), v.end());
    // Nearest rank: the smallest time that at least p of the frames do not exceed.
    const auto rank = static_cast<size_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(n)));
    // Ten frames at p = 0.95 give rank 10, the slowest; p = 0 gives rank 0, raised to 1.
    return v[std::clamp<size_t>(rank, 1, n) - 1];
}

double peakResidentMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double secondsSinceProcessStart() {
    // Field 22 of /proc/self/stat: start time in clock ticks after boot.
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // The command name in field 2 may itself hold spaces or parentheses, so counting starts after
    // the last ')', at field 3.
    const size_t close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    const double start = std::atof(field.c_str()) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // Both times count from boot, so their difference is the age.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - start;
}

}  // namespace sf
