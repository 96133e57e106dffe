// The world clock: periods and their edges, the hour's speed by period, the day change and
// its one mission event and save, the hour carried across a scene change, the HUD hooks and
// the lighting blend at a period change.
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "state/hud/DayTimeUI.h"
#include "tests/world/WorldFixture.h"
#include "world/clock/DayNightSystem.h"

namespace griya::test {
namespace {

// Runs the clock through simulated frames and checks its hour, day, messages and lighting. Profile
// makes a look with a single theme, so the theme draw cannot vary the result, and ClockWorld::Make
// gives each period its own sun strength and fog colour so that a check can tell them apart. Make
// stores the day and the carried hour first, then builds the clock and steps one frame, so tests
// receive a clock that has already started. The waits are chosen from a 60 s day, in which an hour
// takes 2.5 s.
WorldTimeProfile Profile(float sun, engine::Color fog) {
    WorldTimeProfile p;
    WorldTimeProfileTheme t;
    t.SunEmission = sun;
    t.FogColor = fog;
    t.FogAttenuatuion = {10.0f, 200.0f};
    p.Themes.push_back(t);
    return p;
}

struct ClockWorld : WorldFixture {
    // A clock; with `hour` >= 0 the board carries that hour in from the "last scene".
    DayNightSystem& Make(float hour = -1.0f, int day = 0) {
        other->CurrentDay = day;
        // A negative hour leaves the board empty, and the clock then draws a whole hour itself.
        // The message has to be there before the clock starts, since that is when it is taken.
        if (hour >= 0.0f) board->Send<float>("TimeOfDay", hour);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject("DayNight");
        clock = &go->AddComponent<DayNightSystem>();
        sun = &engine::NewGameObject("Sun")->AddComponent<engine::Light>();
        clock->SunLight = sun;
        clock->MorningProfile = Profile(1.0f, {1, 0.9f, 0.8f, 1});
        clock->NoonProfile = Profile(1.3f, {0.8f, 0.9f, 1, 1});
        clock->AfterNoonProfile = Profile(0.9f, {1, 0.7f, 0.5f, 1});
        clock->NightProfile = Profile(0.2f, {0.05f, 0.05f, 0.15f, 1});
        // Added before the first step so that the announcement made by a fresh start is recorded
        // too.
        clock->OnDayChanged.Add([this](int d) { days.push_back(d); });
        rt.EndBatch();
        f.h.Step(1);
        return *clock;
    }
    DayNightSystem* clock = nullptr;
    engine::Light* sun = nullptr;
    std::vector<int> days;
};

TEST(Clock, PeriodsBeginAtTheirHours) {
    ClockWorld w;
    auto& c = w.Make(12.0f);
    struct Case {
        float hour;
        TimeOfDay period;
    };
    // The values sit on both sides of each edge: a period owns its first instant, so 5.3 is
    // already morning while 5.2 is night. Night wraps round midnight, covering 18.3 up to 24 and 0
    // up to 5.3.
    for (const Case& k : {Case{0.0f, TimeOfDay::Night}, Case{5.2f, TimeOfDay::Night}, Case{5.3f, TimeOfDay::Morning},
                          Case{8.99f, TimeOfDay::Morning}, Case{9.0f, TimeOfDay::Noon}, Case{14.99f, TimeOfDay::Noon},
                          Case{15.0f, TimeOfDay::AfterNoon}, Case{18.29f, TimeOfDay::AfterNoon},
                          Case{18.3f, TimeOfDay::Night}, Case{23.99f, TimeOfDay::Night}})
        EXPECT_EQ(c.GetTimeOfDay(k.hour), k.period) << k.hour;
}

TEST(Clock, HourlySpeedFollowsThePeriodMultiplier) {
    ClockWorld w;
    auto& c = w.Make(20.0f);
    // The value is seconds per hour, 60 / 24 = 2.5, so a larger multiplier makes the period pass
    // more slowly.
    EXPECT_FLOAT_EQ(c.HourlySpeed(), 2.5f) << "a 60 s day";
    c.NightSpeedMultiplier = 2.0f;
    EXPECT_FLOAT_EQ(c.HourlySpeed(), 5.0f);
    const float before = c.CurrentHour;
    w.f.h.RunSeconds(5.0f);
    EXPECT_NEAR(c.CurrentHour - before, 1.0f, 0.02f) << "a night hour lasts 5 s";
    c.NoonTime = 19.0f;  // hours after 20 stay night; the noon multiplier does not apply
    c.NoonSpeedMultiplier = 4.0f;
    // The hour is now about 21, past both 19.0 and the start of night at 18.3. Night must win: 2.5
    // x 2 = 5, not the 2.5 x 4 = 10 that noon would give.
    EXPECT_FLOAT_EQ(c.HourlySpeed(), 5.0f);
}

TEST(Clock, MidnightMovesTheDayOnOnceAndSaves) {
    ClockWorld w;
    auto& c = w.Make(23.9f, 6);
    EXPECT_FALSE(w.board->HasMessage("TimeOfDay")) << "the carried hour is taken off the board";
    EXPECT_TRUE(w.days.empty()) << "a carried hour is no new day";
    EXPECT_EQ(c.GetCurrentDayString(), "Minggu");
    // Taken after the start, so that only saves caused by midnight are compared.
    const size_t writes = w.Writes("Other");
    w.f.h.RunSeconds(0.5f);  // 0.2 h past midnight
    EXPECT_EQ(c.CurrentDay, 7);
    // Half a second is 0.2 h: about 0.1 h takes 23.9 to midnight and about 0.1 h is left on the
    // new day, under the bound.
    EXPECT_LT(c.CurrentHour, 0.2f) << "the hour restarts at 0, the rest is dropped";
    EXPECT_EQ(w.days, std::vector<int>{7});
    EXPECT_EQ(w.EventCount("Day_Passed_"), 1u);
    EXPECT_EQ(w.EventCount("Day_Passed_7"), 1u);
    EXPECT_EQ(w.other->CurrentDay, 7);
    EXPECT_EQ(w.Writes("Other"), writes + 1);
    // Weekdays count from Monday at day 0 and repeat every seven days, while CurrentDay itself
    // keeps growing: 6 is Sunday, 7 is Monday again.
    EXPECT_EQ(c.CurrentWeekDay, DayOfWeek::Monday);
    EXPECT_EQ(c.GetCurrentDayString(), "Senin");
    // 30 s is 12 h, which ends around noon and so short of the next midnight.
    w.f.h.RunSeconds(30.0f);
    EXPECT_EQ(w.EventCount("Day_Passed_"), 1u) << "half a day later still one";
}

TEST(Clock, FreshStartDrawsAWholeHourAndAnnouncesTheDay) {
    ClockWorld w;
    auto& c = w.Make(-1.0f, 3);
    EXPECT_EQ(w.days, std::vector<int>{3});
    EXPECT_EQ(c.CurrentDay, 3);
    EXPECT_EQ(c.GetCurrentDayString(), "Kamis");
    // One frame ran after start; the drawn hour was whole.
    const float drawn = c.CurrentHour - engine::Time::deltaTime / c.HourlySpeed();
    // Measured against the nearest whole number, so a rounding error to either side of the hour
    // passes.
    EXPECT_NEAR(drawn, std::round(drawn), 1e-3f);
    EXPECT_GE(drawn, 0.0f);
    EXPECT_LE(drawn, 23.0f);
    EXPECT_EQ(c.CurrentTime, c.GetTimeOfDay(c.CurrentHour));
}

TEST(Clock, LeavingTheScenePostsTheHourAndTheHudReadsTheClock) {
    ClockWorld w;
    auto& c = w.Make(13.75f, 1);
    c.Active = false;  // stand still for the labels
    // The minutes come from the fraction, 0.75 x 60 = 45. The frame stepped in Make has moved the
    // hour slightly past 13.75, which does not change the label.
    EXPECT_EQ(c.GetHourlyTime(), "13:45");
    // Stops the test here if a hook is unset, before the lines below call it.
    ASSERT_TRUE(DayTimeUI::GetHourlyTime && DayTimeUI::GetCurrentDayString && DayTimeUI::CurrentDay);
    EXPECT_EQ(DayTimeUI::GetHourlyTime(), "13:45");
    EXPECT_EQ(DayTimeUI::GetCurrentDayString(), "Selasa");
    EXPECT_EQ(DayTimeUI::CurrentDay(), 1);
    // Differs from the hour carried in, so the message can only match if it holds the hour at the
    // time of leaving. The clock is inactive, so the value does not drift before it is posted.
    c.CurrentHour = 7.5f;
    engine::Destroy(&c.gameObject());
    w.f.h.Step(1);
    auto carried = w.board->GetMessageAs<float>("TimeOfDay");
    ASSERT_TRUE(carried.has_value());
    EXPECT_FLOAT_EQ(*carried, 7.5f);
    EXPECT_EQ(DayTimeUI::GetHourlyTime(), "") << "no clock, no hour";
}

TEST(Clock, InactiveClockStandsStill) {
    ClockWorld w;
    auto& c = w.Make(10.0f);
    c.Active = false;
    w.f.h.RunSeconds(3.0f);
    // A running clock would have gained 1.2 h in 3 s. The tolerance covers the one frame that Make
    // ran before the clock was stopped.
    EXPECT_NEAR(c.CurrentHour, 10.0f, 0.01f);
}

TEST(Clock, PeriodChangeBlendsToTheNewLookAndRaisesOnce) {
    ClockWorld w;
    auto& c = w.Make(8.9f);
    EXPECT_EQ(c.CurrentTime, TimeOfDay::Morning);
    EXPECT_FLOAT_EQ(w.sun->intensity, 1.0f) << "the start snaps to its period";
    std::vector<TimeOfDay> changes;
    // Added after the start, so the list holds only changes made while running.
    c.OnTimeChanged.Add([&](TimeOfDay t) { changes.push_back(t); });
    // From 8.9 the edge at 9.0 is 0.1 h away, or 0.25 s, so the change falls about halfway through
    // this wait.
    w.f.h.RunSeconds(0.5f);  // past 9:00
    EXPECT_EQ(changes, std::vector<TimeOfDay>{TimeOfDay::Noon});
    // The blend has then been running for about 1.35 s, more than the 1 s it needs, and the values
    // must equal those of the noon profile.
    w.f.h.RunSeconds(1.1f);  // the 1 s blend is done
    auto& rs = engine::RenderSettings::Current();
    EXPECT_NEAR(rs.fogColor.r, 0.8f, 1e-4f);
    EXPECT_NEAR(rs.fogEndDistance, 200.0f, 1e-3f);
    EXPECT_NEAR(w.sun->intensity, 1.3f, 1e-4f);
    EXPECT_FLOAT_EQ(c.LerpSkyMat.Interpolation, 1.0f);
}

// The sun moves with the period: each period aims it its own way and tints it its own
// colour, noon from high above, and the night's light is the bluest.
TEST(Clock, SunAngleAndColourFollowThePeriod) {
    ClockWorld w;
    auto& c = w.Make(12.0f);
    struct Seen {
        engine::Vec3 forward;
        engine::Color color;
    };
    std::vector<Seen> seen;
    // Each setter is called directly and the light is read with no frame in between. The order of
    // this list fixes the indices used below: 0 morning, 1 noon, 2 afternoon, 3 night.
    for (auto set : {&DayNightSystem::SetMorning, &DayNightSystem::SetNoon, &DayNightSystem::SetAfternoon,
                     &DayNightSystem::SetNight}) {
        (c.*set)();
        seen.push_back({w.sun->transform().forward(), w.sun->color});
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        // For a unit direction, y below -0.3 means the light falls at least about 17 degrees below
        // the horizontal.
        EXPECT_LT(seen[i].forward.y, -0.3f) << i << ": the light falls downward";
        // Compares each pair of periods once. A difference of 0.2 between unit vectors is about 11
        // degrees.
        for (size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_GT(glm::length(seen[i].forward - seen[j].forward), 0.2f) << i << " vs " << j;
    }
    EXPECT_LT(seen[1].forward.y, seen[0].forward.y) << "noon is steeper than morning";
    EXPECT_LT(seen[1].forward.y, seen[2].forward.y) << "noon is steeper than afternoon";
    EXPECT_GT(seen[3].color.b, seen[3].color.r) << "moonlight is blue";
    EXPECT_GT(seen[2].color.r, seen[2].color.b) << "afternoon is warm";
}

TEST(Clock, ThemeDrawFavoursTheLastTheme) {
    // Draws 0..3 of three themes: 0, 1, 2, 2.
    for (auto [draw, theme] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 2}}) EXPECT_EQ(DayNightSystem::ThemeIndex(draw, 3), theme);
    // Callers have to test for -1 before using the result as an index.
    EXPECT_EQ(DayNightSystem::ThemeIndex(0, 0), -1) << "no themes, no look";
    ClockWorld w;
    auto& c = w.Make(12.0f);
    c.ActivateProfile(WorldTimeProfile{});  // an empty profile changes nothing
    // 1.3 is the noon strength set at the start, so the empty profile left the light as it was.
    EXPECT_FLOAT_EQ(w.sun->intensity, 1.3f);
}

}  // namespace
}  // namespace griya::test
