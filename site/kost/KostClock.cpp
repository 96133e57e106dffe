/*
 * Answers each clock question from the first source at hand: a set hook, then the world clock,
 * then a fallback.
 */
#include "site/kost/KostClock.h"

#include "core/core/Instance.h"
#include "state/data/OtherData.h"
#include "world/clock/DayNightSystem.h"

bool KostClock::Active() {
    if (IsActive) return IsActive();
    if (DayNightSystem* clock = DayNightSystem::Main()) return clock->Active;
    return true;
}

float KostClock::Speed() {
    if (HourlySpeed) return HourlySpeed();
    if (DayNightSystem* clock = DayNightSystem::Main()) return clock->HourlySpeed();
    return kDefaultHourlySpeed;
}

int KostClock::Day() {
    if (CurrentDay) return CurrentDay();
    if (DayNightSystem* clock = DayNightSystem::Main()) return clock->CurrentDay;
    // Has is asked first, so Get runs only when the data is filed; with no source at all the day
    // is 0.
    if (Instance::Has<Solvane::Data::OtherData>())
        if (auto* other = Instance::Get<Solvane::Data::OtherData>()) return other->CurrentDay;
    return 0;
}
