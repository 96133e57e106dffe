/*
 * Plays small JSON timelines through the cutscene manager and its UI and checks what the scene
 * looks like during and after them. The fixture builds a minimal scene by hand; Show then switches
 * objects and starts the player, frames are stepped by the harness or the player is moved to an
 * exact time, and the results are read from active flags, texts and the camera transform. Close
 * restores what Show switched. The last test leaves the scene alone and checks how clip data is
 * accepted or refused.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/core/Instance.h"
#include "core/cutscenes/CutsceneManager.h"
#include "core/cutscenes/CutsceneUI.h"
#include "core/cutscenes/tracks/CutsceneTracks.h"
#include "engine/base/Frame.h"
#include "engine/locale/Localization.h"
#include "tests/support/Harness.h"

using namespace Solvane::Gameplay::Cutscenes;
using namespace engine;

namespace {

// Each test gets a fresh scene. The ended counter is raised by the end callbacks that tests pass
// to Show, which makes a callback that runs twice visible.
struct CutsceneFixture : ::testing::Test {
    griya::test::Harness h;
    CutsceneManager* manager = nullptr;
    CutsceneUI* ui = nullptr;
    GameObject* camera = nullptr;
    GameObject* interaction = nullptr;
    GameObject* hud = nullptr;       // switched off by cutscenes
    GameObject* offAlready = nullptr;  // also listed, but off before
    GameObject* actors = nullptr;    // switched on by cutscenes
    int ended = 0;

    void SetUp() override {
        GameObject* root = NewGameObject("CutsceneManager");
        h.runtime().BeginBatch();
        manager = &root->AddComponent<CutsceneManager>();
        GameObject* screen = NewGameObject("CutsceneUI");
        ui = &screen->AddComponent<CutsceneUI>();
        h.runtime().EndBatch();
        ui->Menu = NewGameObject("Menu", &screen->transform());
        ui->Menu->SetActive(false);
        ui->DialoguePanel = NewGameObject("Panel", &ui->Menu->transform());
        ui->DialoguePanel->SetActive(false);
        ui->TalkerText = &NewGameObject("Talker", &ui->DialoguePanel->transform())->AddComponent<ui::Text>();
        ui->DialogueText = &NewGameObject("Text", &ui->DialoguePanel->transform())->AddComponent<ui::Text>();
        ui->CutsceneAnimator = &NewGameObject("Director")->AddComponent<TimelinePlayer>();
        interaction = NewGameObject("Interaction");
        ui->InteractionMenu = interaction;
        manager->UI = ui;
        camera = NewGameObject("CutsceneCamera");
        // A position away from the origin, so that the camera test can tell a restored camera from
        // one left at the zero pose.
        camera->transform().SetPosition(Vec3(1, 2, 3));
        camera->SetActive(false);
        manager->Camera = &camera->transform();
        hud = NewGameObject("Hud");
        offAlready = NewGameObject("Minimap");
        offAlready->SetActive(false);
        actors = NewGameObject("Actors");
        actors->SetActive(false);
        manager->Disables = {hud, offAlready};
        manager->Enables = {actors};
        // PlayerName is static and one test replaces it, so it is set again here for each test.
        CutsceneManager::PlayerName = [] { return std::string("PlayerName"); };
    }

    // Malformed JSON makes parse throw, which fails the test at the call.
    std::shared_ptr<TimelineAsset> Asset(const char* json) {
        return std::make_shared<TimelineAsset>(TimelineAsset::FromJson(nlohmann::json::parse(json)));
    }
    std::string Shown() const { return ui->DialogueText->text; }
};

// Both clips cover the whole two seconds. PLAYER appears in the talker, the text and the
// translation, so replacement can be checked in each; the translation names no talker.
const char* kScene = R"J({"duration": 2, "tracks": [
    {"kind": "CutsceneShowTrack", "binding": "CutsceneManager", "clips": [{"start": 0, "duration": 2}]},
    {"kind": "CutsceneTextTrack", "binding": "CutsceneManager", "clips": [{"start": 0, "duration": 2, "data": {
        "Talker": "PLAYER", "Text": "Halo PLAYER, ini kost milik PLAYER sendiri",
        "Translations": [{"Text": "Hi PLAYER", "LocalCode": "English(en)"}]}}]}]})J";

TEST_F(CutsceneFixture, ShowSwitchesObjectsAndCloseRestoresThem) {
    std::vector<std::string> order;
    // Records the UI's Active flag at the moment of the event. The expected "started 0" means
    // listeners run before the UI becomes active.
    manager->OnStarted.Add([&] { order.push_back("started " + std::to_string(ui->Active)); });
    manager->OnClosed.Add([&] { order.push_back("closed"); });
    interaction->SetActive(false);  // hidden before: visible after every cutscene
    // The callback closes the cutscene itself, so once ended is above zero the closing has already
    // run and the checks below need no further step.
    manager->Show(Asset(kScene), [&] { ++ended; manager->Close(); });
    EXPECT_EQ(order, (std::vector<std::string>{"started 0"}));
    EXPECT_TRUE(manager->Showing());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(actors->activeSelf());
    EXPECT_TRUE(ui->Menu->activeSelf());

    ASSERT_TRUE(h.RunUntil([&] { return ended > 0; }, 400));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(order.back(), "closed");
    EXPECT_FALSE(manager->Showing());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(offAlready->activeSelf());  // off before, off after
    EXPECT_FALSE(actors->activeSelf());
    EXPECT_TRUE(interaction->activeSelf());
    EXPECT_FALSE(ui->Menu->activeSelf());
    EXPECT_TRUE(h.LogContains("CLOSE CUTSCENE"));
    // The recorded states are dropped on closing. Left-over entries would be taken for the first
    // recording by the next Show.
    EXPECT_TRUE(manager->toggles.empty());
}

TEST_F(CutsceneFixture, NestedShowKeepsTheFirstRecordedStates) {
    manager->Show(Asset(kScene), nullptr);
    h.Step(5);
    // The first Show has already switched hud off. Recording again here would store "off" for it,
    // and Close would then leave it hidden.
    manager->Show(Asset(kScene), nullptr);  // a second cutscene while the first plays
    EXPECT_FALSE(hud->activeSelf());
    manager->Close();
    EXPECT_TRUE(hud->activeSelf());  // as before the first cutscene, not as before the second
    EXPECT_FALSE(actors->activeSelf());
    EXPECT_FALSE(offAlready->activeSelf());

    // The next cutscene records afresh.
    hud->SetActive(false);
    manager->Show(Asset(kScene), nullptr);
    manager->Close();
    // Off is the state this Show found, so off is what Close gives back; the "on" recorded for the
    // earlier cutscene no longer counts.
    EXPECT_FALSE(hud->activeSelf());
}

TEST_F(CutsceneFixture, TextClipRevealsInStepWithTheClip) {
    TextBehaviour clip;
    clip.Text = std::string(40, 'a');
    EXPECT_EQ(TextBehaviour::Reveal(clip.Text, 0.0), "");
    // The count of shown characters is rounded up: 40 * 0.001 is 0.04, which already shows one. In
    // the three-character string below, half is 1.5 and shows two.
    EXPECT_EQ(TextBehaviour::Reveal(clip.Text, 0.001), "a");
    EXPECT_EQ(TextBehaviour::Reveal(clip.Text, 0.5).size(), 20u);
    EXPECT_EQ(TextBehaviour::Reveal(clip.Text, 1.0).size(), 40u);
    EXPECT_EQ(TextBehaviour::Reveal("é ü", 0.5), "é ");  // whole characters

    auto asset = Asset(kScene);
    manager->Show(asset, nullptr);
    h.Step();
    EXPECT_TRUE(ui->DialoguePanel->activeSelf());  // the show clip opened the panel
    // After one step the clip is still at its start, so the panel is open while no character is
    // revealed yet.
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(ui->TalkerText->text, "PlayerName");  // before start-up sets the provider

    CutsceneManager::PlayerName = [] { return std::string("Budi"); };
    // Moving the time and evaluating applies the clips at exactly that point without stepping
    // frames. At 2.0 the text clip is complete, so the whole line is shown.
    ui->CutsceneAnimator->SetTime(2.0);
    ui->CutsceneAnimator->Evaluate();
    // The clip was already showing the old name, so this also proves that the provider is asked
    // again on evaluation and not just when the clip begins.
    EXPECT_EQ(Shown(), "Halo Budi, ini kost milik Budi sendiri");
    EXPECT_EQ(ui->TalkerText->text, "Budi");

    // In a translated locale the translation; the talker stays the clip's own.
    auto& loc = locale::Localization::Current();
    // The locale is selected by "en" while the clip lists its translation under "English(en)". The
    // same evaluation at an unchanged time then has to pick up the new language.
    ASSERT_TRUE(loc.SelectLocale("en"));
    ui->CutsceneAnimator->Evaluate();
    EXPECT_EQ(Shown(), "Hi Budi");
    EXPECT_EQ(ui->TalkerText->text, "Budi");

    ASSERT_TRUE(h.RunUntil([&] { return !ui->CutsceneAnimator->isPlaying(); }, 200));
    EXPECT_FALSE(ui->DialoguePanel->activeSelf());  // the clip's end closed the panel
    EXPECT_EQ(Shown(), "Hi Budi");                   // the last text stays
}

TEST_F(CutsceneFixture, CameraBlendsAndGoesBackWhenTheTimelineEnds) {
    auto asset = Asset(R"J({"duration": 4, "tracks": [{"kind": "CutsceneCameraTrack", "binding": "CutsceneManager", "clips": [
        {"start": 0, "duration": 2, "data": {"Position": [0, 0, 0], "Rotation": [0, 0, 0]}},
        {"start": 1, "duration": 2, "data": {"Position": [10, 4, -2], "Rotation": [0, 90, 0]}}]}]})J");
    manager->Show(asset, nullptr);
    h.Step();
    EXPECT_TRUE(camera->activeSelf());
    // The clips run from 0 to 2 and from 1 to 3, so 1.5 is the middle of their overlap and each
    // weighs one half. Positions (0, 0, 0) and (10, 4, -2) give (5, 2, -1), and yaws 0 and 90 give
    // 45.
    ui->CutsceneAnimator->SetTime(1.5);
    ui->CutsceneAnimator->Evaluate();
    Vec3 p = camera->transform().position();
    EXPECT_NEAR(p.x, 5.0f, 1e-4);
    EXPECT_NEAR(p.y, 2.0f, 1e-4);
    EXPECT_NEAR(p.z, -1.0f, 1e-4);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 45.0f, 0.01f);

    ui->CutsceneAnimator->SetTime(3.5);  // no clip: the origin, no rotation
    ui->CutsceneAnimator->Evaluate();
    EXPECT_NEAR(glm::length(camera->transform().position()), 0.0f, 1e-5);

    ASSERT_TRUE(h.RunUntil([&] { return !ui->CutsceneAnimator->isPlaying(); }, 400));
    EXPECT_FALSE(camera->activeSelf());
    // The timeline left the camera at the origin, so (1, 2, 3) can come only from the pose held
    // before the cutscene.
    Vec3 back = camera->transform().position();
    EXPECT_NEAR(back.x, 1.0f, 1e-5);
    EXPECT_NEAR(back.y, 2.0f, 1e-5);
    EXPECT_NEAR(back.z, 3.0f, 1e-5);
}

TEST_F(CutsceneFixture, EndCallbackRunsOnceAfterTheTimelineStops) {
    manager->Show(Asset(R"J({"duration": 1, "tracks": []})J"), [&] { ++ended; });
    // Thirty steps end before the one-second timeline does, so the callback must not have run yet.
    h.Step(30);
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(h.RunUntil([&] { return ended > 0; }, 60));
    // Further steps after the end would raise the counter again if the finished timeline were
    // reported on each frame.
    h.Step(10);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(manager->Showing());  // up until someone closes it
    ui->CutsceneAnimator->Play(std::make_shared<TimelineAsset>());
    manager->Close();
    EXPECT_FALSE(ui->CutsceneAnimator->isPlaying());  // closing stops the player

    // A stopped player also ends the cutscene.
    manager->Show(Asset(R"J({"duration": 10, "tracks": []})J"), [&] { ++ended; });
    h.Step(3);
    // Three steps into a ten-second timeline the end is far off, so the second call of the
    // callback comes from the stop.
    ui->CutsceneAnimator->Stop();
    h.Step(2);
    EXPECT_EQ(ended, 2);
}

TEST_F(CutsceneFixture, ShippedSampleTimelinePlays) {
    auto asset = TimelineAsset::Load(GRIYA_CONTENT_DIR, "sample_intro");
    ASSERT_TRUE(asset);
    manager->Show(std::make_shared<TimelineAsset>(*asset), [&] { ++ended; manager->Close(); });
    ASSERT_TRUE(h.RunUntil([&] { return ended > 0; }, 1000));
    // Unknown track kinds and refused clips are reported in the log while the rest goes on
    // playing, so reaching the end would not reveal them.
    EXPECT_FALSE(h.LogContains("unknown track kind"));
    EXPECT_FALSE(h.LogContains("clip left out"));
    EXPECT_EQ(ui->TalkerText->text, "PlayerName");
}

TEST_F(CutsceneFixture, ClipDataFollowsTheContentRules) {
    struct Case {
        const char* kind;
        const char* data;
        const char* fault;  // empty: accepted
    };
    // The misspelt names are intended. A refused clip must name itself, then the path to the
    // field, with an index inside lists as in Translations[0].
    const Case cases[] = {
        {"CutsceneCameraTrack", R"({"Position": [0, 3, -8], "Rotation": [15, 0, 0]})", ""},
        {"CutsceneCameraTrack", R"({"Position": [0, 3, -8], "Rotaton": [15, 0, 0]})", "clip gate: Rotaton: unknown field"},
        {"CutsceneCameraTrack", R"({"Position": [0, 3]})", "clip gate: Position"},
        {"CutsceneTextTrack", R"({"Text": "Halo", "Translations": [{"Text": "Hi", "Locale": "en"}]})",
         "clip gate: Translations[0].Locale: unknown field"},
    };
    for (const auto& c : cases) {
        auto kind = engine::TrackKinds::Make(c.kind);
        // An assertion that ends the test, because kind is dereferenced below.
        ASSERT_NE(kind, nullptr) << c.kind;
        engine::TimelineClip clip;
        clip.name = "gate";
        clip.data = nlohmann::json::parse(c.data);
        std::string error;
        try {
            EXPECT_NE(kind->CreateClip(clip), nullptr);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        // The fault is matched as a part of the message, so "clip gate: Position" leaves the rest
        // of the wording free. If a bad clip were accepted, error would stay empty and the search
        // would fail.
        if (*c.fault) EXPECT_NE(error.find(c.fault), std::string::npos) << c.data << "\n  got: " << error;
        else EXPECT_EQ(error, "") << c.data;
    }
}

}  // namespace
