#pragma once
// Per-iteration timings of a benchmark loop, reported as p50, p95, p99 and mean counters beside
// Google Benchmark's own mean, so a slow tail shows even when the average looks fine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class FrameStats {
public:
    // Times one call of `work`, in microseconds.
    template <class Work>
    void time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        samples_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    void add(double micros) { samples_.push_back(micros); }
    // Writes p50_us, p95_us, p99_us, mean_us and max_us.
    void report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::vector<double> s = samples_;
        std::sort(s.begin(), s.end());
        auto at = [&](double q) { return s[std::min(s.size() - 1, static_cast<size_t>(q * static_cast<double>(s.size())))]; };
        double sum = 0;
        for (double x : s) sum += x;
        state.counters["p50_us"] = at(0.50);
        state.counters["p95_us"] = at(0.95);
        state.counters["p99_us"] = at(0.99);
        state.counters["mean_us"] = sum / static_cast<double>(s.size());
        state.counters["max_us"] = s.back();
    }

private:
    std::vector<double> samples_;
};

// The process's peak resident memory so far, in megabytes.
inline double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace bench
