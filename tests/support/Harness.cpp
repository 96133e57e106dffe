/*
 * Steps an engine runtime frame by frame for a test, with seeded random numbers and a captured
 * log. The constructor prepares the generator and the log before the runtime exists, and the
 * destructor undoes this in reverse. The run methods either add up scaled game time after each
 * step or turn real seconds into a frame count.
 */
#include "tests/support/Harness.h"

#include <cmath>

#include "engine/base/Time.h"

namespace griya::test {

Harness::Harness(uint64_t seed) {
    engine::Random::InitState(seed);
    engine::Log::SetMuted(true);
    engine::Log::StartCapture();
    runtime_ = std::make_unique<engine::Runtime>();
}

Harness::~Harness() {
    // The runtime goes first, so that lines logged during its teardown are still muted and
    // captured.
    runtime_.reset();
    engine::Log::StopCapture();
    engine::Log::ClearCaptured();
    engine::Log::SetMuted(false);
}

void Harness::Step(int frames, float delta) { runtime_->StepFrames(frames, delta); }

bool Harness::RunUntil(const std::function<bool()>& condition, int maxFrames, float delta) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping: a condition that already holds costs no frame.
        if (condition()) return true;
        runtime_->Step(delta);
    }
    return condition();
}

namespace {
// Game time is summed in double from each frame's delta: float Time::time loses the last
// frame's worth of precision after a long run.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool Harness::RunSeconds(float seconds, float delta, int maxFrames) {
    double passed = 0.0;
    // The epsilon keeps rounding in the sum from adding a frame.
    for (int i = 0; i < maxFrames && passed + kTimeEpsilon < seconds; ++i) {
        runtime_->Step(delta);
        passed += engine::Time::deltaTime;
    }
    return passed + kTimeEpsilon >= seconds;
}

bool Harness::RunUntilGameTime(const std::function<bool()>& condition, float maxSeconds, float delta,
                               int maxFrames) {
    double passed = 0.0;
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        if (passed + kTimeEpsilon >= maxSeconds) return false;
        runtime_->Step(delta);
        passed += engine::Time::deltaTime;
    }
    return condition();
}

void Harness::RunRealSeconds(float seconds, float delta) {
    if (delta <= 0.0f) return;
    // A quotient just above a whole number, such as 6.00001, still gives 6 frames, not 7.
    int frames = static_cast<int>(std::ceil(seconds / delta - 1e-4));
    runtime_->StepFrames(frames, delta);
}

}  // namespace griya::test
