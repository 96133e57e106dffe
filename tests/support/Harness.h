#pragma once
// The headless harness: a fresh runtime per test, a seeded random generator, frames stepped
// with a fixed delta, and the log captured.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace griya::test {

class Harness {
public:
    static constexpr float kDelta = 1.0f / 60.0f;

    explicit Harness(uint64_t seed = 1234);
    ~Harness();

    engine::Runtime& runtime() { return *runtime_; }

    void Step(int frames = 1, float delta = kDelta);
    // Steps until the condition holds; false if it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 100000, float delta = kDelta);
    // Steps frames until `seconds` of game time (scaled) have passed. False when game time
    // does not move (timeScale 0) and maxFrames ran out first.
    bool RunSeconds(float seconds, float delta = kDelta, int maxFrames = 1000000);
    // Steps frames until the condition holds or `maxSeconds` of game time have passed; false
    // if it did not hold by then.
    bool RunUntilGameTime(const std::function<bool()>& condition, float maxSeconds, float delta = kDelta,
                          int maxFrames = 1000000);
    // Steps frames covering `seconds` of real time, whatever timeScale is.
    void RunRealSeconds(float seconds, float delta = kDelta);

    bool LogContains(const std::string& fragment) const { return engine::Log::Contains(fragment); }
    size_t LogCount(const std::string& fragment) const { return engine::Log::Count(fragment); }

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace griya::test
