/*
 * Drives the world clock from Update: real time becomes game hours, the hour decides the day
 * period, and a change of period starts a blend of sky, fog, backdrop and sun. Awake files the
 * clock for Main and hooks up the HUD; Start restores or draws the hour and snaps the look into
 * place before Update may run. CurrentTime names the period now shown, and Update compares it with
 * the hour to detect a change, so code that sets either one steers the next blend. lastProfile and
 * LerpTween tie one look to the next.
 */
#include "world/clock/DayNightSystem.h"

#include <cmath>
#include <cstdio>

#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "engine/base/Frame.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"
#include "state/data/OtherData.h"
#include "state/hud/DayTimeUI.h"
#include "state/session/Session.h"

using Solvane::Gameplay::Missions::MissionManager;

GRIYA_COMPONENT(DayNightSystem);

namespace {

engine::Color LerpColor(engine::Color a, engine::Color b, float t) {
    return {engine::math::Lerp(a.r, b.r, t), engine::math::Lerp(a.g, b.g, t), engine::math::Lerp(a.b, b.b, t),
            engine::math::Lerp(a.a, b.a, t)};
}

// Static, so the reference ProfileOf returns stays valid. It has no themes, which makes both
// activation paths leave the look as it is.
const WorldTimeProfile& EmptyProfile() {
    static const WorldTimeProfile empty;
    return empty;
}

}  // namespace

DayNightSystem* DayNightSystem::Main() {
    return Instance::Has<DayNightSystem>() ? Instance::Get<DayNightSystem>() : nullptr;
}

void DayNightSystem::Awake() {
    engine::RenderSettings::Current().targetFrameRate = 60;
    Instance::Set(this);
    // The HUD reads the clock through its hooks; they find whichever clock is filed now.
    DayTimeUI::GetHourlyTime = [] {
        auto* c = Main();
        return c ? c->GetHourlyTime() : std::string();
    };
    DayTimeUI::GetCurrentDayString = [] {
        auto* c = Main();
        return c ? c->GetCurrentDayString() : std::string();
    };
    DayTimeUI::CurrentDay = [] {
        auto* c = Main();
        return c ? c->CurrentDay : 0;
    };
}

// The result is a duration, so a multiplier above 1 lengthens the hour: 60 s / 24 gives 2.5 s per
// hour, and a multiplier of 2 gives 5 s. It must not be 0, because Update divides by it.
float DayNightSystem::HourlySpeed() const {
    float m = 1.0f;
    if (CurrentTime == TimeOfDay::Night) m = NightSpeedMultiplier;
    else if (CurrentTime == TimeOfDay::Noon) m = NoonSpeedMultiplier;
    return OneDayDuration / 24.0f * m;
}

// Each range includes its start and excludes its end, so StartOf(period) falls inside that period.
// Night is the remainder, both late evening and the hours before MorningTime; the four start hours
// must therefore ascend.
TimeOfDay DayNightSystem::GetTimeOfDay(float hour) const {
    if (hour >= MorningTime && hour < NoonTime) return TimeOfDay::Morning;
    if (hour >= NoonTime && hour < AfterNoonTime) return TimeOfDay::Noon;
    if (hour >= AfterNoonTime && hour < NightTime) return TimeOfDay::AfterNoon;
    return TimeOfDay::Night;
}

// Rounds down to the minute: 13.5 gives "13:30".
std::string DayNightSystem::GetHourlyTime() const {
    const int h = static_cast<int>(std::floor(CurrentHour));
    const int m = static_cast<int>(std::floor((CurrentHour - static_cast<float>(h)) * 60.0f));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
}

std::string DayNightSystem::DayName(DayOfWeek day) {
    static const char* names[] = {"Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu"};
    const int i = static_cast<int>(day);
    return i >= 0 && i < 7 ? names[i] : std::string();
}

std::string DayNightSystem::GetCurrentDayString() const { return DayName(CurrentWeekDay); }

const WorldTimeProfile& DayNightSystem::ProfileOf(TimeOfDay period) const {
    switch (period) {
        case TimeOfDay::Morning: return MorningProfile;
        case TimeOfDay::Noon: return NoonProfile;
        case TimeOfDay::AfterNoon: return AfterNoonProfile;
        case TimeOfDay::Night: return NightProfile;
    }
    return EmptyProfile();
}

const WorldTimeProfile& DayNightSystem::GetCurrentTimeProfile() const { return ProfileOf(CurrentTime); }

float DayNightSystem::StartOf(TimeOfDay period) const {
    switch (period) {
        case TimeOfDay::Morning: return MorningTime;
        case TimeOfDay::Noon: return NoonTime;
        case TimeOfDay::AfterNoon: return AfterNoonTime;
        case TimeOfDay::Night: return NightTime;
    }
    return MorningTime;
}

// With 3 themes, draws 0, 1 and 2 pick themselves and 3 is pulled back to 2, so the last theme
// answers to two draws. The -1 for an empty list is no index; PickTheme returns before it could be
// used as one.
int DayNightSystem::ThemeIndex(int draw, int count) {
    if (count <= 0) return -1;
    return draw > count - 1 ? count - 1 : draw;
}

const WorldTimeProfileTheme* DayNightSystem::PickTheme(const WorldTimeProfile& profile) const {
    const int count = static_cast<int>(profile.Themes.size());
    if (count == 0) return nullptr;
    const int draw = engine::Random::Range(0, count + 1);
    return &profile.Themes[static_cast<size_t>(ThemeIndex(draw, count))];
}

void DayNightSystem::ApplySky(const WorldSky& sky) const {
    if (!sky.Set) return;
    auto& rs = engine::RenderSettings::Current();
    rs.skyColor = sky.Top;
    rs.skyHorizonColor = sky.Horizon;
}

engine::Tween DayNightSystem::ActivateProfile(const WorldTimeProfile& profile) {
    return ActivateProfile(profile, TimeChangeDuration);
}

engine::Tween DayNightSystem::ActivateProfile(const WorldTimeProfile& profile, float duration) {
    // The running blend has to stop first, or two tweens would write the same render settings. It
    // stops even when the new profile has no theme and an empty tween is returned.
    LerpTween.Kill();
    const WorldTimeProfileTheme* theme = PickTheme(profile);
    if (!theme) return {};
    // The blend starts from the sky the last profile showed.
    WorldSky from;
    if (lastProfile && !lastProfile->Themes.empty()) from = lastProfile->Themes.front().Skybox;
    else {
        auto& rs = engine::RenderSettings::Current();
        from.Set = true;
        from.Top = rs.skyColor;
        from.Horizon = rs.skyHorizonColor;
    }
    LerpSkyMat.Sky1 = from;
    // A theme without a sky blends from the old sky to itself, so the sky holds still while fog
    // and light move.
    LerpSkyMat.Sky2 = theme->Skybox.Set ? theme->Skybox : from;
    LerpSkyMat.Interpolation = 0.0f;

    auto& rs = engine::RenderSettings::Current();
    rs.fog = true;
    // The starting values are read once and captured by value. Reading them again inside the
    // setter would blend from an already blended value and bend the linear course.
    const engine::Color fogColor = rs.fogColor;
    const float fogStart = rs.fogStartDistance, fogEnd = rs.fogEndDistance;
    const engine::Color background = BackgroundMaterial ? BackgroundMaterial->material.color : theme->BackgroundColor;
    const float shadow = SunLight ? SunLight->shadowStrength : theme->ShadowStrength;
    const float sun = SunLight ? SunLight->intensity : theme->SunEmission;
    const WorldTimeProfileTheme target = *theme;
    engine::Ref<DayNightSystem> self(this);
    // Shared by the getter and setter, which are separate closures: the setter stores t and the
    // getter reports it. A fog start going from 10 to 30 stands at 20 when t is 0.5.
    auto progress = std::make_shared<float>(0.0f);
    LerpTween = engine::Tweens::Float([progress] { return *progress; },
                                      [=](float t) {
                                          *progress = t;
                                          if (!self) return;
                                          auto& s = engine::RenderSettings::Current();
                                          self->LerpSkyMat.Interpolation = t;
                                          const WorldSky& a = self->LerpSkyMat.Sky1;
                                          const WorldSky& b = self->LerpSkyMat.Sky2;
                                          s.skyColor = LerpColor(a.Top, b.Top, t);
                                          s.skyHorizonColor = LerpColor(a.Horizon, b.Horizon, t);
                                          s.fogColor = LerpColor(fogColor, target.FogColor, t);
                                          s.fogStartDistance = engine::math::Lerp(fogStart, target.FogAttenuatuion.x, t);
                                          s.fogEndDistance = engine::math::Lerp(fogEnd, target.FogAttenuatuion.y, t);
                                          if (self->BackgroundMaterial)
                                              self->BackgroundMaterial->material.color =
                                                  LerpColor(background, target.BackgroundColor, t);
                                          if (self->SunLight) {
                                              self->SunLight->shadowStrength =
                                                  engine::math::Lerp(shadow, target.ShadowStrength, t);
                                              self->SunLight->intensity = engine::math::Lerp(sun, target.SunEmission, t);
                                          }
                                      },
                                      1.0f, duration)
                    .SetEase(engine::Ease::Linear)
                    .SetLink(this)
                    .OnComplete([self, target] {
                        if (self) self->ApplySky(target.Skybox);
                    });
    // Set only after the starting sky was read from the previous profile. The address is kept, not
    // a copy, so a profile passed in must outlive its use as lastProfile.
    lastProfile = &profile;
    return LerpTween;
}

// Leaves the sun's intensity, CurrentTime, lastProfile and any running blend alone. SnapTo and
// SnapToProfile deal with those around the call; a blend left running would overwrite the values
// set here.
void DayNightSystem::ActivateProfileImmediately(const WorldTimeProfile& profile) {
    const WorldTimeProfileTheme* theme = PickTheme(profile);
    if (!theme) return;
    ApplySky(theme->Skybox);
    auto& rs = engine::RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = theme->FogColor;
    rs.fogStartDistance = theme->FogAttenuatuion.x;
    rs.fogEndDistance = theme->FogAttenuatuion.y;
    if (SunLight) SunLight->shadowStrength = theme->ShadowStrength;
    if (BackgroundMaterial) BackgroundMaterial->material.color = theme->BackgroundColor;
}

void DayNightSystem::SnapTo(TimeOfDay period) {
    LerpTween.Kill();
    const WorldTimeProfile& profile = ProfileOf(period);
    ActivateProfileImmediately(profile);
    // Must precede UpdateLight, which takes its theme, angle and colour from CurrentTime.
    CurrentTime = period;
    lastProfile = &profile;
    UpdateLight();
}

void DayNightSystem::SnapToCurrentProfile() {
    LerpTween.Kill();
    SnapTo(CurrentTime);
}

// Shows a profile that need not belong to a period and files it as Night, with the night sun's
// intensity but the angle and colour unchanged. If the clock runs at an hour outside Night, its
// next Update blends away again.
void DayNightSystem::SnapToProfile(const WorldTimeProfile& profile) {
    LerpTween.Kill();
    ActivateProfileImmediately(profile);
    CurrentTime = TimeOfDay::Night;
    lastProfile = &profile;
    if (SunLight && !NightProfile.Themes.empty()) SunLight->intensity = NightProfile.Themes.front().SunEmission;
}

DayNightSystem::SunPose DayNightSystem::SunOf(TimeOfDay period) {
    // Low and warm from the east in the morning, high and white at noon, low and orange from
    // the west in the afternoon, a faint blue moon at night: long shadows tell the hour.
    switch (period) {
        case TimeOfDay::Morning: return {{25.0f, 70.0f, 0.0f}, {1.0f, 0.86f, 0.68f, 1.0f}};
        case TimeOfDay::Noon: return {{70.0f, 20.0f, 0.0f}, {1.0f, 0.98f, 0.92f, 1.0f}};
        case TimeOfDay::AfterNoon: return {{30.0f, -70.0f, 0.0f}, {1.0f, 0.74f, 0.5f, 1.0f}};
        case TimeOfDay::Night: return {{45.0f, -150.0f, 0.0f}, {0.55f, 0.62f, 0.9f, 1.0f}};
    }
    return {{50.0f, -35.0f, 0.0f}, engine::Color::White()};
}

void DayNightSystem::UpdateLight() {
    const WorldTimeProfile& p = GetCurrentTimeProfile();
    if (SunLight && !p.Themes.empty()) SunLight->intensity = p.Themes.front().SunEmission;
    if (SunLight) {
        const SunPose pose = SunOf(CurrentTime);
        SunLight->transform().SetEulerAngles(pose.angles);
        SunLight->color = pose.color;
    }
}

void DayNightSystem::Start() {
    using Solvane::Data::OtherData;
    data = Instance::Has<OtherData>() ? Instance::Get<OtherData>() : nullptr;
    CurrentDay = data ? data->CurrentDay : 0;
    // The second modulo keeps negative days in 0 to 6: day 9 gives 2, day -1 gives 6.
    CurrentWeekDay = static_cast<DayOfWeek>(((CurrentDay % 7) + 7) % 7);
    Session* board = Instance::Has<Session>() ? Instance::Get<Session>() : nullptr;
    std::optional<float> carried;
    if (board) carried = board->GetMessageAs<float>("TimeOfDay");
    // A carried hour means the same day goes on in a new scene, so OnDayChanged is raised only in
    // the other branch. The message is removed once read, so a later Start cannot take it for a
    // fresh one.
    if (carried) {
        CurrentHour = *carried;
        board->TryRemove("TimeOfDay");
    } else {
        OnDayChanged.Invoke(CurrentDay);
        CurrentHour = static_cast<float>(engine::Random::Range(0, 24));
    }
    // Snapping also sets CurrentTime to match the hour, so the first Update finds no change and
    // raises no OnTimeChanged.
    SnapTo(GetTimeOfDay(CurrentHour));
    initialized_ = true;
}

void DayNightSystem::AdvanceDay(bool raiseNextFrame) {
    // Counted up first, since the mission event, the weekday and the save all use the new day:
    // leaving day 4 registers "Day_Passed_5".
    CurrentDay += 1;
    if (Instance::Has<MissionManager>())
        if (auto* mission = Instance::Get<MissionManager>()) mission->RegisterEvent("Day_Passed_" + std::to_string(CurrentDay));
    CurrentWeekDay = static_cast<DayOfWeek>(((CurrentDay % 7) + 7) % 7);
    if (raiseNextFrame) {
        StartCoroutine(RaiseDayChangedNextFrame());
    } else {
        // Listeners called here run before the save below; those of the delayed branch run a frame
        // after it.
        OnDayChanged.Invoke(CurrentDay);
    }
    if (data) {
        data->CurrentDay = CurrentDay;
        data->Save();
    }
}

engine::Routine DayNightSystem::RaiseDayChangedNextFrame() {
    // The day is read after the wait, so listeners get the counter as it stands when the event is
    // raised.
    co_yield engine::WaitForNextFrame{};
    OnDayChanged.Invoke(CurrentDay);
}

void DayNightSystem::Update() {
    if (!initialized_ || !Active || sleepHold_) return;
    // At 2.5 s per hour, a frame of 1/60 s adds about 0.0067 hours.
    CurrentHour += engine::Time::deltaTime / HourlySpeed();
    // Midnight comes before the period check, so the check sees hour 0. With the default start
    // hours that is still Night, and no blend starts at the day change.
    if (CurrentHour > 24.0f) {
        CurrentHour = 0.0f;
        AdvanceDay(false);
    }
    const TimeOfDay p = GetTimeOfDay(CurrentHour);
    if (p != CurrentTime) {
        ActivateProfile(ProfileOf(p), TimeChangeDuration);
        // Updated before UpdateLight and the event, so both the light and listeners that ask the
        // clock see the new period. Without it the blend would restart every frame.
        CurrentTime = p;
        UpdateLight();
        OnTimeChanged.Invoke(p);
    }
}

// Hands the hour to the next clock, whose Start takes it from the board. The day needs no message,
// as AdvanceDay keeps it in OtherData.
void DayNightSystem::OnDisable() {
    if (!Instance::Has<Session>()) return;
    if (auto* board = Instance::Get<Session>()) board->Send<float>("TimeOfDay", CurrentHour);
}
