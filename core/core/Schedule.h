#pragma once
// Repeating timers: a callback run every period of scaled game time while a condition holds,
// optionally a limited number of times. A scene component; Schedule::Instance is the one made
// last.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/PerRun.h"

class Schedule : public engine::Behaviour {
public:
    enum class ConditionType { Wait = 0, Pass = 1 };

    struct ScheduleInfo {
        std::function<void()> Method;
        std::function<bool()> Condition = [] { return true; };
        float Time = 0.0f;
        float TargetTime = 1.0f;
        int Calls = 0;
        int CallLimit = -1;  // -1: no limit
        bool Paused = false;
        Schedule::ConditionType ConditionType = Schedule::ConditionType::Pass;
    };
    using Handle = std::shared_ptr<ScheduleInfo>;

    static inline engine::PerRun<engine::Ref<Schedule>> Instance;

    std::vector<Handle> Schedules;

    // The component's own Start hook stays visible beside the schedule-making Start.
    using engine::Behaviour::Start;
    // Appends a schedule (a count becomes its CallLimit) and returns it.
    Handle Start(std::function<void()> action, float period);
    Handle Start(std::function<void()> action, std::function<bool()> condition, float period);
    Handle Start(std::function<void()> action, std::function<bool()> condition, float period, int count);
    Handle Start(std::function<void()> action, std::function<bool()> condition, float period, int count,
                 ConditionType type);
    // Sets Paused; nothing clears it.
    void Pause(const Handle& schedule);
    // Runs the method once first when asked, then removes the schedule.
    void Stop(const Handle& schedule, bool callMethod = false);

    void Awake() override;
    // For each schedule in list order that is not paused: below its period the time grows;
    // at or above it a Pass schedule restarts its time and, when its condition holds, runs
    // (so a run comes one frame after the period is reached), and is removed once it has
    // run CallLimit times. A Wait schedule does nothing when its period is up.
    void Update() override;
};
