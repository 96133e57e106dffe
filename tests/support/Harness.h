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
    // Steps frames until `seconds` of game time have passed.
    void RunSeconds(float seconds, float delta = kDelta);

    bool LogContains(const std::string& fragment) const { return engine::Log::Contains(fragment); }
    size_t LogCount(const std::string& fragment) const { return engine::Log::Count(fragment); }

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace griya::test
