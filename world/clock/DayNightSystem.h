#pragma once
// The world clock: the game hour (0 to 24), the day counter (kept in OtherData.CurrentDay)
// and its weekday, and the day period with its lighting, blended in when the period changes.
// Filed in Instance as "DayNightSystem". The hour runs only while Active (rent pauses with
// it) and while no sleep holds it (a bed's own pause, which leaves rent running). Across a
// scene change the hour travels on the Session board as "TimeOfDay"; a fresh start draws a
// whole hour. Each day change registers "Day_Passed_<day>" once, saves OtherData and raises
// OnDayChanged.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/base/Tween.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "world/clock/TimeOfDay.h"
#include "world/clock/WorldTimeProfile.h"

namespace Solvane::Data {
class OtherData;
}

class DayNightSystem : public engine::Behaviour {
public:
    WorldTimeProfile MorningProfile, NoonProfile, AfterNoonProfile, NightProfile;
    // Renderer whose colour follows the theme's background colour (a backdrop).
    engine::Ref<engine::MeshRenderer> BackgroundMaterial;
    engine::Ref<engine::Light> SunLight;
    float OneDayDuration = 60.0f;
    float TimeChangeDuration = 1.0f;
    float MorningTime = 5.3f;
    float NoonTime = 9.0f;
    float AfterNoonTime = 15.0f;
    float NightTime = 18.3f;
    float NightSpeedMultiplier = 1.0f;
    float NoonSpeedMultiplier = 1.0f;
    TimeOfDay CurrentTime = TimeOfDay::Morning;
    DayOfWeek CurrentWeekDay = DayOfWeek::Monday;
    int CurrentDay = 1;
    float CurrentHour = 12.0f;
    bool Active = true;

    template <class V>
    void Visit(V& v) {
        v("MorningProfile", MorningProfile);
        v("NoonProfile", NoonProfile);
        v("AfterNoonProfile", AfterNoonProfile);
        v("NightProfile", NightProfile);
        v("BackgroundMaterial", BackgroundMaterial);
        v("SunLight", SunLight);
        v("OneDayDuration", OneDayDuration);
        v("TimeChangeDuration", TimeChangeDuration);
        v("MorningTime", MorningTime);
        v("NoonTime", NoonTime);
        v("AfterNoonTime", AfterNoonTime);
        v("NightTime", NightTime);
        v("NightSpeedMultiplier", NightSpeedMultiplier);
        v("NoonSpeedMultiplier", NoonSpeedMultiplier);
        v("Active", Active);
    }

    engine::Event<TimeOfDay> OnTimeChanged;
    engine::Event<int> OnDayChanged;
    Solvane::Data::OtherData* data = nullptr;

    // The blend between two skies by one value, as the sky material would hold it.
    struct SkyBlend {
        WorldSky Sky1, Sky2;
        float Interpolation = 0.0f;
    } LerpSkyMat;

    // The clock filed in Instance, or null.
    static DayNightSystem* Main();

    // Real seconds per game hour in the current period.
    float HourlySpeed() const;
    TimeOfDay GetTimeOfDay(float hour) const;
    std::string GetHourlyTime() const;
    std::string GetCurrentDayString() const;
    static std::string DayName(DayOfWeek day);
    const WorldTimeProfile& GetCurrentTimeProfile() const;
    const WorldTimeProfile& ProfileOf(TimeOfDay period) const;
    // The hour at which a period begins.
    float StartOf(TimeOfDay period) const;

    engine::Tween ActivateProfile(const WorldTimeProfile& profile);
    engine::Tween ActivateProfile(const WorldTimeProfile& profile, float duration);
    void ActivateProfileImmediately(const WorldTimeProfile& profile);
    void SetMorning() { SnapTo(TimeOfDay::Morning); }
    void SetNoon() { SnapTo(TimeOfDay::Noon); }
    void SetAfternoon() { SnapTo(TimeOfDay::AfterNoon); }
    void SetNight() { SnapTo(TimeOfDay::Night); }
    void SnapToCurrentProfile();
    void SnapToProfile(const WorldTimeProfile& profile);
    // The sun's intensity from the period's theme, and its angle and colour by period.
    void UpdateLight();
    struct SunPose {
        engine::Vec3 angles;  // Euler degrees: elevation, heading, 0
        engine::Color color;
    };
    static SunPose SunOf(TimeOfDay period);

    // The day step shared by midnight and sleep: the counter moves on by one, the mission
    // event and the weekday follow, OtherData is saved and OnDayChanged raised (on the next
    // frame when `raiseNextFrame`).
    void AdvanceDay(bool raiseNextFrame);

    // Held by a sleeping bed: the hour stands still while any hold is on.
    void HoldForSleep(bool hold) { sleepHold_ = hold; }
    bool IsHeldForSleep() const { return sleepHold_; }
    bool Initialized() const { return initialized_; }
    // Which theme a draw from 0..count (inclusive) picks: the draw, or the last theme.
    static int ThemeIndex(int draw, int count);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SnapTo(TimeOfDay period);
    engine::Routine RaiseDayChangedNextFrame();
    const WorldTimeProfileTheme* PickTheme(const WorldTimeProfile& profile) const;
    void ApplySky(const WorldSky& sky) const;
    bool initialized_ = false;
    bool sleepHold_ = false;
    const WorldTimeProfile* lastProfile = nullptr;
    engine::Tween LerpTween;
};
