#include "tests/support/Harness.h"

#include "engine/base/Time.h"

namespace griya::test {

Harness::Harness(uint64_t seed) {
    engine::Random::InitState(seed);
    engine::Log::SetMuted(true);
    engine::Log::StartCapture();
    runtime_ = std::make_unique<engine::Runtime>();
}

Harness::~Harness() {
    runtime_.reset();
    engine::Log::StopCapture();
    engine::Log::ClearCaptured();
    engine::Log::SetMuted(false);
}

void Harness::Step(int frames, float delta) { runtime_->StepFrames(frames, delta); }

bool Harness::RunUntil(const std::function<bool()>& condition, int maxFrames, float delta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        runtime_->Step(delta);
    }
    return condition();
}

void Harness::RunSeconds(float seconds, float delta) {
    float end = engine::Time::time + seconds;
    while (engine::Time::time + 1e-6f < end) runtime_->Step(delta);
}

}  // namespace griya::test
