/*
 * Runs a delayed, optionally repeating event as a coroutine. Start, OnEnable and SetRequirementMet
 * are the ways in besides a direct StartActivating, and Cycle does the waiting and starts its own
 * successor when looping.
 */
#include "world/traffic/TimeActivation.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(TimeActivation);

void TimeActivation::Start() {
    if (autoStart && !triggerOnEnable && isRequirementMet) StartActivating();
}

void TimeActivation::OnEnable() {
    if (triggerOnEnable) StartActivating();
}

void TimeActivation::StartActivating() { StartCoroutine(Cycle()); }

void TimeActivation::SetRequirementMet(bool met) {
    isRequirementMet = met;
    if (autoStart && !triggerOnEnable) StartActivating();
}

void TimeActivation::ActivateEvent() {
    // Raises the event at once, without touching a cycle that is waiting.
    if (isRequirementMet) OnActionEvent.Invoke();
}

void TimeActivation::Debug(const char* line) const {
    if (showDebug) engine::Log::Warning(line);
}

engine::Routine TimeActivation::Cycle() {
    if (isRandomRangeTimeEvent) timeEvent = engine::Random::Range(timeRange.x, timeRange.y);
    if (isCallPreActionEvent) {
        Debug("Wait For Pre Action Time");
        // With timeEvent 10 and preEventTimeBefore 3 this waits 7 s, then 3 s. A lead longer than
        // timeEvent makes the first wait 0, and the cycle then lasts as long as the lead.
        co_yield engine::WaitForSeconds{std::max(0.0f, timeEvent - preEventTimeBefore)};
        OnPreActionEvent.Invoke();
        Debug("Called Pre Action Time");
        co_yield engine::WaitForSeconds{std::max(0.0f, preEventTimeBefore)};
    } else {
        co_yield engine::WaitForSeconds{std::max(0.0f, timeEvent)};
    }
    // Read after the wait, so the requirement's state at this moment decides. An unmet one skips
    // the event but does not end the loop.
    if (isRequirementMet) OnActionEvent.Invoke();
    Debug("Called Action Time");
    if (isLoop) StartActivating();
}
