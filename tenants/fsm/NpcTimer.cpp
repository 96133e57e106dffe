/*
 * Draws random durations and counts them down frame by frame for NPC states.
 */
#include "tenants/fsm/NpcTimer.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/base/Time.h"

namespace griya::npc {

int DrawMilliseconds(engine::Vec2 range) {
    // A range of (1500.9, 3000.2) draws from 1500 to 2999.
    return engine::Random::Range(static_cast<int>(range.x), static_cast<int>(range.y));
}

engine::Task<bool> Countdown(float durationMs, float* remaining, engine::CancellationToken token,
                             std::function<bool()> startWhen) {
    float local = durationMs;
    float* left = remaining ? remaining : &local;
    *left = durationMs;
    // The full duration is already in the remaining field during this wait, and waiting time is
    // not counted.
    if (startWhen) co_await engine::WaitUntil(startWhen, token);
    float elapsed = 0.0f;
    while (*left > 0.0f) {
        co_await engine::NextFrame(token);
        elapsed += engine::Time::deltaTime * 1000.0f;
        *left = std::max(0.0f, durationMs - elapsed);
    }
    co_return true;
}

engine::Task<bool> Countdown(float durationMs, float* remaining, engine::CancellationToken token) {
    float local = durationMs;
    float* left = remaining ? remaining : &local;
    *left = durationMs;
    float elapsed = 0.0f;
    // Remaining time is recomputed from the total elapsed: 100 ms with 40 ms frames gives 60, 20,
    // 0. A duration of zero or less finishes without waiting a frame.
    while (*left > 0.0f) {
        co_await engine::NextFrame(token);
        elapsed += engine::Time::deltaTime * 1000.0f;
        *left = std::max(0.0f, durationMs - elapsed);
    }
    co_return true;
}

}  // namespace griya::npc
