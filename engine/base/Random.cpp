/*
 * Produces random integers, floats and points from one shared generator state. Each draw comes
 * down to NextU64, so a given seed and the same order of calls repeat the same results.
 */
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// xoshiro256**: small, fast and the same sequence on every platform.
struct State {
    uint64_t s[4];
};
State g_state;

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
struct Init {
    Init() { Random::InitState(0x5eed); }
} g_init;
}  // namespace

// SplitMix advances the local seed on each pass and maps different inputs to different outputs.
// The four words therefore differ, and the state cannot be all zero, from which the generator
// would never move.
void Random::InitState(uint64_t seed) {
    for (auto& v : g_state.s) v = SplitMix(seed);
}

uint64_t Random::NextU64() {
    uint64_t* s = g_state.s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns without a draw, leaving the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the span can exceed an int: INT_MIN to INT_MAX gives 4294967295.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw uniform for every span.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    // For a span of 10, UINT64_MAX % 10 is 5, so the top 6 values are redrawn and each remainder
    // stays equally likely.
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits over [0, 2^24]: both 0 and 1 can come out.
    uint64_t r = NextU64() % ((1u << 24) + 1);
    // Floats hold every integer up to 2^24 exactly, so the largest r gives exactly 1.
    return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    // min + (max - min) * 1 can round past max (0.1 + 0.6 > 0.7 in float): keep it inside.
    float lo = std::min(minInclusive, maxInclusive);
    float hi = std::max(minInclusive, maxInclusive);
    float v = minInclusive + (maxInclusive - minInclusive) * Value();
    return std::clamp(v, lo, hi);
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the square's corners are redrawn, so the number of draws per call varies.
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Points too near the centre are redrawn, which keeps the division away from zero.
        if (len > 1e-4f) return p / len;
    }
}

}  // namespace engine
