#pragma once
// How rooms read the world clock: whether it runs (rent pauses with it), how many real
// seconds one game hour lasts, and the day counter. The hooks win when set (tests, tools);
// otherwise the world clock filed in Instance answers, and without one a rent counts with
// the default day of 60 s and never pauses.
#include <functional>

struct KostClock {
    static constexpr float kDefaultHourlySpeed = 60.0f / 24.0f;

    static inline std::function<bool()> IsActive;
    static inline std::function<float()> HourlySpeed;
    static inline std::function<int()> CurrentDay;

    static bool Active();
    static float Speed();
    // The day counter: the clock's, else the one saved in OtherData.
    static int Day();
    static void Reset() {
        IsActive = nullptr;
        HourlySpeed = nullptr;
        CurrentDay = nullptr;
    }
};
