/*
 * Drives the session board, the splash screen and the scene transition frame by frame, with a
 * loader that only records scene names. Each test builds its own fixture, so clock-dependent
 * checks and the list of loads do not mix between tests. Objects are created and wired first, then
 * Step or RunUntil advances the frames, and the checks read component state or the recorded names.
 */
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "state/session/Session.h"
#include "state/session/SplashScreenUI.h"
#include "state/session/TransitionUI.h"
#include "tests/support/Harness.h"

namespace {

// The loader captures this, so a fixture must stay where it was constructed; a copy's loader would
// still append to the first one's list.
struct SceneFixture {
    SceneFixture() {
        auto& scenes = h.runtime().Scenes();
        scenes.SetBuildList({"Boot", "Game", "Kandora", "Kota"});
        // Returning true reports a successful load although nothing is built, so tests create
        // every object they need themselves.
        scenes.SetLoader([this](engine::Scene& s) {
            loads.push_back(s.name);
            return true;
        });
    }
    griya::test::Harness h;
    std::vector<std::string> loads;
};

TEST(SessionBoard, MessagesSurviveSceneLoadsAndOnlyOneBoardStays) {
    SceneFixture f;
    auto* board = engine::NewGameObject("Session");
    auto& session = board->AddComponent<Session>();
    session.Send("RideMotor");
    session.Send("TimeOfDay", 13.5f);
    session.Send("TimeOfDay", 17.25f);  // a present name: the payload is replaced
    session.Send("Rain", engine::Vec2(30.0f, 12.0f));
    session.Send("TirvoPos", true);
    EXPECT_TRUE(session.HasMessage("RideMotor"));
    EXPECT_FALSE(session.GetMessage("RideMotor").has_value()) << "no payload";
    // An absent message and one without a payload both read as empty here; only HasMessage tells
    // them apart.
    EXPECT_FALSE(session.GetMessage("Missing").has_value());
    EXPECT_EQ(session.GetMessageAs<float>("TimeOfDay"), 17.25f);
    EXPECT_EQ(session.GetMessageAs<bool>("TirvoPos"), true);
    EXPECT_EQ(session.GetMessageAs<float>("TirvoPos"), std::nullopt) << "a payload of another kind reads as none";
    session.TryRemove("Missing");
    session.TryRemove("RideMotor");
    // The names come back in alphabetical order, not the order sent, and TimeOfDay appears once
    // despite being sent twice.
    EXPECT_EQ(session.Messages(), (std::vector<std::string>{"Rain", "TimeOfDay", "TirvoPos"}));

    f.h.runtime().Scenes().LoadScene("Kota");
    f.h.Step();
    auto* copy = engine::NewGameObject("Session (2)");
    copy->AddComponent<Session>();
    f.h.Step(2);
    ASSERT_EQ(Instance::Get<Session>(), &session) << "the board survived the load; the copy went";
    EXPECT_EQ(f.h.runtime().FindObjectsOfType<Session>().size(), 1u);
    EXPECT_TRUE(session.HasMessage("Rain"));
}

TEST(Splash, EasesTowardTheTargetAndLoadsOnlyThroughTheGate) {
    struct Case {
        const char* what;
        float allowAt;  // seconds at which start-up lets the splash proceed
        float target;
        bool loads;
        float earliest;  // the load comes no sooner than this
    };
    // The third case grants permission from the first frame, so only its 0.98 target can hold the
    // load back.
    for (const Case& c : {Case{"allowed after 2 s still waits 10 s", 2.0f, 1.0f, true, 10.0f},
                          Case{"allowed late loads soon after", 12.0f, 1.0f, true, 12.0f},
                          Case{"a bar that cannot pass 0.98 never loads", 0.0f, 0.98f, false, 0.0f}}) {
        SceneFixture f;
        auto* o = engine::NewGameObject("Splash");
        auto& bar = engine::NewGameObject("Bar")->AddComponent<engine::ui::Image>();
        auto& splash = o->AddComponent<SplashScreenUI>();
        splash.LoadingBar = &bar;
        float loadedAt = -1.0f;
        float previous = 0.0f;
        bool monotone = true;
        // The cap of 1800 frames ends the case that never loads; the negative loadedAt means no
        // load so far.
        for (int frame = 0; frame < 60 * 30 && loadedAt < 0; ++frame) {
            if (engine::Time::time >= c.allowAt) {
                splash.TargetProgress = c.target;
                splash.ProceedNextScene = true;
            }
            f.h.Step();
            // This check must come before the reads below, because splash would then refer to a
            // destroyed component.
            if (!f.loads.empty()) {
                loadedAt = engine::Time::time;  // the splash has gone with scene 0
                break;
            }
            if (splash.CurrentProgress < previous) monotone = false;
            previous = splash.CurrentProgress;
            EXPECT_FLOAT_EQ(bar.fillAmount, splash.CurrentProgress);
        }
        EXPECT_TRUE(monotone) << c.what;
        if (c.loads) {
            ASSERT_EQ(f.loads, std::vector<std::string>{"Game"}) << c.what;
            EXPECT_GE(loadedAt, c.earliest) << c.what;
            EXPECT_LT(loadedAt, c.earliest + 5.0f) << c.what;
        } else {
            EXPECT_TRUE(f.loads.empty()) << c.what;
        }
    }
}

TEST(Splash, OneFrameOfEasingMovesByTheFrameTime) {
    SceneFixture f;
    auto& splash = engine::NewGameObject("Splash")->AddComponent<SplashScreenUI>();
    splash.TargetProgress = 1.0f;
    f.h.Step(1, 0.25f);
    EXPECT_NEAR(splash.CurrentProgress, 0.25f, 1e-6);
    f.h.Step(1, 0.25f);
    // Each step covers the remaining distance times the frame time: 0 + 1 * 0.25 = 0.25, then 0.25
    // + 0.75 * 0.25 = 0.4375. A constant speed would give 0.5.
    EXPECT_NEAR(splash.CurrentProgress, 0.4375f, 1e-6);
}

TEST(Transition, TwoCallsChangeTheSceneOnceToTheFirstName) {
    SceneFixture f;
    f.h.runtime().BeginBatch();
    auto* host = engine::NewGameObject("TransitionUI");
    auto& t = host->AddComponent<TransitionUI>();
    auto& overlay = engine::NewGameObject("Overlay", &host->transform())->AddComponent<engine::ui::CanvasGroup>();
    t.TransitionMenu = &overlay;
    f.h.runtime().EndBatch();
    f.h.Step();
    EXPECT_FALSE(overlay.gameObject().activeSelf());
    TransitionUI::LoadMap("Kota");
    // No frame runs between the two calls, so this one arrives while LoadingMap is set and is
    // dropped, not queued.
    TransitionUI::LoadMap("Kandora");
    EXPECT_TRUE(t.LoadingMap);
    EXPECT_TRUE(overlay.gameObject().activeSelf());
    float peak = 0.0f;
    ASSERT_TRUE(f.h.RunUntil([&] {
        // The peak is sampled every frame because the final alpha of 0 cannot show that the
        // overlay ever became opaque.
        peak = std::max(peak, overlay.alpha);
        return !t.LoadingMap;
    }, 600));
    EXPECT_EQ(f.loads, std::vector<std::string>{"Kota"});
    EXPECT_FLOAT_EQ(peak, 1.0f);
    EXPECT_FLOAT_EQ(overlay.alpha, 0.0f);
    EXPECT_FALSE(overlay.gameObject().activeSelf());
    EXPECT_GE(engine::Time::time, 3.0f) << "fade in, 1 s wait, fade out";
    TransitionUI::LoadMap("Kandora");  // free again
    ASSERT_TRUE(f.h.RunUntil([&] { return !t.LoadingMap; }, 600));
    EXPECT_EQ(f.loads, (std::vector<std::string>{"Kota", "Kandora"}));
}

}  // namespace
