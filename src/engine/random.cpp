#include "engine/random.h"

#include <algorithm>
#include <random>

namespace sf {

namespace {

uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::seed(uint64_t s) {
    seed_ = s;
    // splitmix64 spreads any seed (0 included) into a state that is never all zero.
    uint64_t x = s;
    for (auto& word : s_) word = splitMix64(x);
}

uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The span fits 32 bits even for [INT_MIN, INT_MAX). Lemire's multiply-and-reject keeps it unbiased.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    uint64_t m = static_cast<uint64_t>(static_cast<uint32_t>(next() >> 32)) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(static_cast<uint32_t>(next() >> 32)) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits, divided by the largest 24-bit number so both 0 and 1 are reachable.
    constexpr double kMax = 16777215.0;
    return static_cast<float>(static_cast<double>(next() >> 40) / kMax);
}

float Random::range(float min, float max) {
    const double v = value();
    const float r = static_cast<float>(min + (static_cast<double>(max) - min) * v);
    // Rounding must not step outside the closed range.
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

Random& random() {
    static Random instance{[] {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }()};
    return instance;
}

}  // namespace sf
