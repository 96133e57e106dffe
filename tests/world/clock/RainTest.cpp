// Rain: the dry countdown and the rain that follows it with its sound fades, the values
// carried to the next scene, and no rain while dry time is left.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "tests/world/WorldFixture.h"
#include "state/settings/SettingsMenu.h"
#include "world/clock/Rain.h"

namespace griya::test {
namespace {

// Plays the rain through its dry and wet spells and across a scene change. RainWorld gives the
// rain a particle effect and a looping sound, and sets both random ranges to equal ends, so a
// drawn dry spell is 10 s and a drawn rain 20 s. Make can leave the object inactive, which lets a
// test set saved state or timers before enabling it. The delay and the rain time travel between
// scenes together, as the x and y of one board message.
struct RainWorld : WorldFixture {
    Rain& Make(bool active = true) {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        obj = engine::NewGameObject("Rain");
        obj->SetActive(active);
        rain = &obj->AddComponent<Rain>();
        fx = &engine::NewGameObject("FX", &obj->transform())->AddComponent<ParticleEffect>();
        sound = &obj->AddComponent<engine::audio::AudioSource>();
        // Without this the sound could start by itself, and a playing sound would not prove that
        // the rain started it.
        sound->playOnAwake = false;
        clip.length = 2.0f;
        sound->SetClip(&clip);
        fx->MaxParticles = 10;
        // The clip lasts 2 s and the rain 20 s, so it has to loop to be heard throughout.
        sound->loop = true;
        rain->RainFX = fx;
        rain->RainSound = sound;
        rain->RandomRainDelay = {10.0f, 10.0f};
        rain->RandomRainTime = {20.0f, 20.0f};
        rt.EndBatch();
        f.h.Step(1);
        return *rain;
    }
    engine::GameObject* obj = nullptr;
    Rain* rain = nullptr;
    ParticleEffect* fx = nullptr;
    engine::audio::AudioSource* sound = nullptr;
    engine::audio::AudioClip clip;
};

TEST(Rain, DrySpellThenRainWithFadesThenDryAgain) {
    RainWorld w;
    auto& r = w.Make(false);
    w.other->Rain = true;
    w.obj->SetActive(true);
    r.CheckTurnOn();  // nothing carried: a fresh dry spell
    EXPECT_FLOAT_EQ(r.RainDelay, 10.0f);
    EXPECT_FALSE(w.fx->isPlaying()) << "the default rain time does not rain during the dry spell";
    // Stops just short of the 10 s dry spell, so rain that starts early is caught.
    w.f.h.RunSeconds(9.9f);
    EXPECT_FALSE(w.fx->isPlaying());
    ASSERT_TRUE(w.f.h.RunUntil([&] { return w.fx->isPlaying(); }, 30));
    EXPECT_TRUE(w.sound->isPlaying());
    EXPECT_FLOAT_EQ(r.RainTime, 20.0f);
    // Halfway through the 1 s fade the volume should be about half.
    w.f.h.RunSeconds(0.5f);
    EXPECT_NEAR(w.sound->volume, 0.5f, 0.05f) << "the sound fades in over 1 s";
    w.f.h.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(w.sound->volume, 1.0f);
    // 0.5 + 1.0 + 18.6 = 20.1 s of rain, just past the drawn 20. The effect has stopped, the
    // fade-out is still under way, and the new 10 s delay has lost only about 0.1 s.
    w.f.h.RunSeconds(18.6f);
    EXPECT_FALSE(w.fx->isPlaying()) << "the rain stops at once";
    EXPECT_TRUE(w.sound->isPlaying()) << "while the sound fades out";
    EXPECT_GT(r.RainDelay, 9.0f);
    w.f.h.RunSeconds(1.1f);
    EXPECT_FALSE(w.sound->isPlaying());
    EXPECT_FLOAT_EQ(w.sound->volume, 0.0f);
}

TEST(Rain, FallingRainCarriesOverAndDrySpellStaysDry) {
    struct Case {
        const char* what;
        engine::Vec2 carried;  // delay, rain time
        bool rains;
    };
    // Rain needs both a spent delay and time left: {0, 40} rains, while {30, 40} waits and {0, 0}
    // has nothing to give.
    for (const Case& c : {Case{"raining with time left", {0.0f, 40.0f}, true},
                          Case{"dry with rain time left", {30.0f, 40.0f}, false},
                          Case{"rain spent", {0.0f, 0.0f}, false}}) {
        RainWorld w;
        w.board->Send<engine::Vec2>("Rain", c.carried);
        auto& r = w.Make(false);
        w.obj->SetActive(true);
        r.CheckTurnOn();
        EXPECT_FALSE(w.board->HasMessage("Rain")) << c.what;
        // No frame runs after the object is enabled, so the carried values have not begun to count
        // down and can be compared exactly.
        EXPECT_FLOAT_EQ(r.RainDelay, c.carried.x) << c.what;
        EXPECT_FLOAT_EQ(r.RainTime, c.carried.y) << c.what;
        EXPECT_EQ(w.fx->isPlaying(), c.rains) << c.what;
        EXPECT_EQ(w.sound->isPlaying(), c.rains) << c.what;
    }
}

TEST(Rain, LeavingPostsTheValuesOnlyWhenRainIsSwitchedOn) {
    for (bool on : {true, false}) {
        RainWorld w;
        w.other->Rain = on;
        auto& r = w.Make();
        r.CheckTurnOn();
        // Set after CheckTurnOn, which may draw a new delay and would replace these values.
        r.RainDelay = 3.0f;
        r.RainTime = 50.0f;
        engine::Destroy(w.obj);
        w.f.h.Step(1);
        auto carried = w.board->GetMessageAs<engine::Vec2>("Rain");
        EXPECT_EQ(carried.has_value(), on);
        if (carried) {
            // The delay may lose a frame before the object is gone, hence the tolerance. The rain
            // time must stay exact, as it does not run while dry time is left.
            EXPECT_NEAR(carried->x, 3.0f, 0.02f);
            EXPECT_FLOAT_EQ(carried->y, 50.0f);
        }
    }
}

TEST(Rain, EnablingRainsOnlyWithoutDryTimeLeft) {
    RainWorld w;
    auto& r = w.Make(false);
    r.RainDelay = 50.0f;
    r.RainTime = 100.0f;
    w.obj->SetActive(true);
    EXPECT_FALSE(w.fx->isPlaying());
    w.obj->SetActive(false);
    // RainTime is still 100, so the delay alone decides between this enabling and the one before.
    r.RainDelay = 0.0f;
    w.obj->SetActive(true);
    EXPECT_TRUE(w.fx->isPlaying());
    r.TurnOn();
    EXPECT_FLOAT_EQ(r.RainDelay, 10.0f) << "switching on draws a new dry spell";
}

TEST(Rain, SettingsSwitchShowsTheRainObjectAndStartsADrySpell) {
    RainWorld w;
    auto& r = w.Make(false);
    auto& menu = engine::NewGameObject("Settings")->AddComponent<SettingsMenu>();
    menu.RainFX = w.obj;
    // Both timers are emptied, so the 10 checked below can only come from the switch.
    r.RainDelay = 0.0f;
    r.RainTime = 0.0f;
    const size_t writes = w.Writes("Other");
    menu.SetRain(true);
    EXPECT_TRUE(w.obj->activeSelf());
    EXPECT_TRUE(w.other->Rain);
    EXPECT_FLOAT_EQ(r.RainDelay, 10.0f);
    EXPECT_EQ(w.Writes("Other"), writes + 1);
    menu.SetRain(false);
    EXPECT_FALSE(w.obj->activeSelf());
    EXPECT_FALSE(w.board->HasMessage("Rain")) << "switched off: nothing to carry";
}

TEST(Rain, FollowsItsPivot) {
    RainWorld w;
    auto& r = w.Make();
    auto* pivot = engine::NewGameObject("Pivot");
    pivot->transform().SetPosition({5, 1, -3});
    r.Pivot = &pivot->transform();
    w.f.h.Step(1);
    // The rain object is not a child of the pivot, so it has to take over the position itself. One
    // frame is enough and the match is exact, with no easing.
    EXPECT_EQ(w.obj->transform().position(), engine::Vec3(5, 1, -3));
}

}  // namespace
}  // namespace griya::test
