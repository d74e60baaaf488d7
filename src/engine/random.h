#pragma once
// The game's one shared random generator. The generator (xoshiro256**) and the mappings to ranges
// are our own so a seed gives the same sequence on every platform and standard library.
#include <cstdint>

namespace sf {

class Random {
public:
    // Seeded with 0; the process-wide generator is seeded from the system at first use.
    Random() { seed(0); }
    explicit Random(uint64_t s) { seed(s); }

    // Restarts the sequence; equal seeds give equal sequences.
    void seed(uint64_t s);
    // The seed last given, so a run can be logged and replayed.
    uint64_t seedValue() const { return seed_; }
    // Uniform integer in [min, maxExclusive); min when maxExclusive <= min. Unbiased.
    int range(int min, int maxExclusive);
    // Uniform float in [min, max], both ends included.
    float range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    float value();
    // The raw 64-bit output.
    uint64_t next();

private:
    uint64_t s_[4];
    uint64_t seed_ = 0;
};

// The process-wide generator.
Random& random();

}  // namespace sf
