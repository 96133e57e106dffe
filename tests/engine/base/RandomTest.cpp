// The shared random generator: repeatable under a seed, and the documented bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/base/Random.h"

using namespace engine;

TEST(Random, SameSeedSameSequence) {
    // Seeds again on each call, so equal seeds must give equal lists. Whole numbers, reals and
    // plain values are drawn in turn, which covers all three from one stream.
    auto draw = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-5.0f, 5.0f));
            out.push_back(Random::Value());
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(Random, WholeNumberRangeNeverGivesMax) {
    Random::InitState(7);
    struct Case {
        int min, max;
    } cases[] = {{0, 2}, {-3, 3}, {5, 6}, {1000, 5000}, {-2147483647 - 1, 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Widened before subtracting: for the full int range the difference is 4294967295, which
        // overflows an int.
        const long long span = static_cast<long long>(c.max) - c.min;
        // Full coverage is asked only of small ranges, where 4000 draws are plenty: -3 to 3 has to
        // give all six values from -3 to 2.
        if (span <= 6) {
            EXPECT_EQ(static_cast<long long>(seen.size()), span) << "every value comes up";
        }
    }
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(9, 2), 9) << "an empty range gives its min";
}

TEST(Random, RealRangeStaysInsideItsInclusiveBounds) {
    Random::InitState(11);
    struct Case {
        float min, max;
    } cases[] = {{0.1f, 0.7f}, {-1.0f, 1.0f}, {100.3f, 100.9f}, {3.0f, 3.0f}, {2.0f, -2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        // The last case has its bounds reversed, so they are sorted before checking.
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The draws must also come within one percent of each end: for -1 to 1, at or below -0.98
        // and at or above 0.98.
        EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f);
        EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f);
    }
    for (int i = 0; i < 1000; ++i) {
        glm::vec2 p = Random::InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        glm::vec3 s = Random::OnUnitSphere();
        ASSERT_NEAR(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f, 1e-4f);
    }
}
