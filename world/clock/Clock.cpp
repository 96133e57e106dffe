/*
 * Turns the world clock's fractional hour into hand angles, using the filed clock when GameTimer
 * is unset.
 */
#include "world/clock/Clock.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "world/clock/DayNightSystem.h"

GRIYA_COMPONENT(Clock);

void Clock::Update() {
    DayNightSystem* timer = GameTimer ? GameTimer.get() : DayNightSystem::Main();
    if (!timer) return;
    // At 15.5 the hour hand gets 3.5 / 12 of a turn, 105 degrees, and the minute hand 180.
    const float hour = timer->CurrentHour;
    if (HourArrow)
        HourArrow->SetLocalEulerAngles({0.0f, 0.0f, 360.0f * engine::math::Clamp01(std::fmod(hour, 12.0f) / 12.0f)});
    if (MinuteArrow)
        MinuteArrow->SetLocalEulerAngles({0.0f, 0.0f, 360.0f * engine::math::Clamp01(std::fmod(hour, 1.0f))});
}
