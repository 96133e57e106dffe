#pragma once
// How rooms read the world clock: whether it runs (rent pauses with it), how many real
// seconds one game hour lasts, and the day counter. The hooks win when set (tests, tools);
// otherwise the world clock filed in Instance answers, and without one a rent counts with
// the default day of 60 s and never pauses. The hooks are per run: a new run has none.
#include "engine/base/PerRun.h"

struct KostClock {
    static constexpr float kDefaultHourlySpeed = 60.0f / 24.0f;

    static inline engine::PerRunHook<bool()> IsActive;
    static inline engine::PerRunHook<float()> HourlySpeed;
    static inline engine::PerRunHook<int()> CurrentDay;

    static bool Active();
    static float Speed();
    // The day counter: the clock's, else the one saved in OtherData.
    static int Day();
};
