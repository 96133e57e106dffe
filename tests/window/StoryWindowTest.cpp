// The family and the night game in the window: the father's conversation on screen once his
// mission comes, the HUD's mission list, and a night of the collection game (its countdown
// and count over a darkened scene). The pictures stay beside the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

#include "core/core/Instance.h"
#include "core/dialogue/DialogueManager.h"
#include "core/missions/MissionManager.h"
#include "engine/base/GameObject.h"
#include "engine/window/WindowApp.h"
#include "story/family/Abah.h"
#include "story/horror/HorrorEvent.h"
#include "story/horror/HorrorEventUI.h"
#include "story/menus/MissionMenu.h"
#include "tests/state/StateFixture.h"
#include "tests/story/ReadConversation.h"
#include "tests/window/WindowShot.h"

namespace griya::test {
namespace {

using Solvane::Gameplay::Dialogue::DialogueManager;
using Solvane::Gameplay::Missions::MissionManager;

// The mean brightness (0 to 1) of a picture the window wrote, or -1 when none was written.
float Picture(engine::Runtime& runtime, const std::string& file) {
    engine::WindowOptions o = ShotOptions(file, 640, 360);
    EXPECT_EQ(engine::RunWindowed(runtime, o), engine::kWindowOk);
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(o.screenshotPath.c_str(), &w, &h, &channels, 3);
    if (!data) return -1.0f;
    double sum = 0;
    for (int i = 0; i < w * h * 3; ++i) sum += data[i];
    stbi_image_free(data);
    return static_cast<float>(sum / (255.0 * w * h * 3));
}

TEST(WindowStory, TheFathersTalkTheMissionListAndANightShow) {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    StateFixture f;
    f.BootIntoGameScene(true);
    auto* tracker = Instance::Get<MissionManager>();
    ASSERT_NE(tracker, nullptr);
    auto* story = engine::GameObject::Find("Story");
    ASSERT_NE(story, nullptr);
    auto* abahObject = story->transform().Find("Abah");
    ASSERT_NE(abahObject, nullptr);
    Abah* abah = abahObject->gameObject().GetComponent<Abah>();
    ASSERT_NE(abah, nullptr);

    // His first mission comes after the first furniture; he walks to his spot to give it.
    tracker->AddMission(*tracker->GetInfo("FA_Batu"), 0, {}, {}, true);
    ASSERT_TRUE(f.h.RunUntilGameTime([&] { return abah->Interactable(); }, 30.0f)) << "the father never arrives";
    abah->Interact();
    f.h.Step(5);
    auto* talk = Instance::Get<DialogueManager>();
    ASSERT_TRUE(talk && talk->HasConversation()) << "his conversation is on screen";
    EXPECT_GT(Picture(f.h.runtime(), "window-story-01-father.png"), 0.0f);
    ASSERT_TRUE(ReadConversation(f.h));

    auto* missions = engine::Runtime::Current().FindObjectOfType<MissionMenu>(true);
    ASSERT_NE(missions, nullptr);
    missions->Show();
    f.h.Step(2);
    EXPECT_GT(Picture(f.h.runtime(), "window-story-02-missions.png"), 0.0f);
    missions->Close();
    f.h.Step(2);

    const float day = Picture(f.h.runtime(), "window-story-03-before-night.png");
    HorrorEvent* night = HorrorEvent::Main();
    ASSERT_NE(night, nullptr);
    night->StartEvent(night->Styles.front().key);
    ASSERT_TRUE(f.h.RunSeconds(1.5f));
    ASSERT_TRUE(night->Active);
    auto* screen = engine::Runtime::Current().FindObjectOfType<HorrorEventUI>(true);
    ASSERT_TRUE(screen && screen->TimerText) << "the night's countdown";
    EXPECT_FALSE(screen->TimerText->text.empty());
    const float dark = Picture(f.h.runtime(), "window-story-04-night.png");
    EXPECT_LT(dark, day) << "the night is darker than the scene before it";
}

}  // namespace
}  // namespace griya::test
