/*
 * Keeps a list of shared timer records and walks it each frame, running a record's callback when
 * its time is up and its condition agrees. The shorter Start overloads fill in defaults and end in
 * the last one, which appends the record and returns the same shared pointer. That pointer is the
 * record's identity: Pause flags it, Stop erases it, and Update looks it up in the live list.
 */
#include "core/core/Schedule.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(Schedule);

void Schedule::Awake() { Instance = this; }

Schedule::Handle Schedule::Start(std::function<void()> action, float period) {
    return Start(std::move(action), [] { return true; }, period, -1, ConditionType::Pass);
}

Schedule::Handle Schedule::Start(std::function<void()> action, std::function<bool()> condition, float period) {
    return Start(std::move(action), std::move(condition), period, -1, ConditionType::Pass);
}

Schedule::Handle Schedule::Start(std::function<void()> action, std::function<bool()> condition, float period,
                                 int count) {
    return Start(std::move(action), std::move(condition), period, count, ConditionType::Pass);
}

Schedule::Handle Schedule::Start(std::function<void()> action, std::function<bool()> condition, float period,
                                 int count, ConditionType type) {
    auto info = std::make_shared<ScheduleInfo>();
    info->Method = std::move(action);
    // An empty condition must not overwrite the record's default, which returns true.
    if (condition) info->Condition = std::move(condition);
    info->TargetTime = period;
    info->CallLimit = count;
    info->ConditionType = type;
    Schedules.push_back(info);
    return info;
}

void Schedule::Pause(const Handle& schedule) {
    if (schedule) schedule->Paused = true;
}

void Schedule::Stop(const Handle& schedule, bool callMethod) {
    if (!schedule) return;
    // Runs whatever Paused and Condition say, and does not add to Calls.
    if (callMethod && schedule->Method) schedule->Method();
    std::erase(Schedules, schedule);
}

void Schedule::Update() {
    const float dt = engine::Time::deltaTime;
    // A snapshot, so every schedule is visited once even when a callback starts or stops
    // schedules; one stopped during the walk is not visited after that.
    auto snapshot = Schedules;
    for (auto& s : snapshot) {
        if (std::find(Schedules.begin(), Schedules.end(), s) == Schedules.end()) continue;
        if (s->Paused) continue;
        if (s->Time < s->TargetTime) {
            // With a period of 1.0 and frames of 0.25, four frames fill the time and the fifth
            // runs the callback.
            s->Time += dt;
            continue;
        }
        if (s->ConditionType != ConditionType::Pass) continue;
        // Reset before the condition is asked, so a false or throwing one waits a whole new
        // period; time beyond the period is dropped.
        s->Time = 0.0f;
        bool pass = false;
        try {
            pass = !s->Condition || s->Condition();
            if (pass) {
                if (s->Method) s->Method();
            }
        } catch (const std::exception& ex) {
            engine::Log::Error(std::string("Schedule: a scheduled call failed: ") + ex.what());
        }
        // pass is set before Method runs, so a Method that throws still counts as a call, while a
        // throwing condition does not.
        if (pass) ++s->Calls;
        if (s->CallLimit > 0 && s->Calls >= s->CallLimit) std::erase(Schedules, s);
    }
}
