// Scene 0 as the content builds it: a start whose sign-in fails shows the "Gagal Terhubung"
// popup on screen, and start-up goes on only once the player confirms it.
#include <gtest/gtest.h>

#include "core/ui/PopupMenu.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/session/Session.h"
#include "state/session/TransitionUI.h"
#include "state/startup/CoreHooks.h"
#include "state/startup/GameInit.h"
#include "tests/state/StateFixture.h"

using griya::state::RunMode;

namespace {

// Recognises the warning by its title and gives null when no such popup exists, so it serves both
// as a wait condition and as a check that the popup is gone.
PopupMenu* ShownPopup() {
    for (auto* p : engine::Runtime::Current().FindObjectsOfType<PopupMenu>())
        if (p->TitleText && p->TitleText->text == "Gagal Terhubung") return p;
    return nullptr;
}

}  // namespace

TEST(BootScene, FailedSignInShowsTheWarningAndWaitsForThePlayer) {
    // Both ways of dismissing the popup must let start-up go on. Each pass builds its own fixture,
    // since a start that has finished cannot be used for the second way.
    for (bool closeInstead : {false, true}) {
        SCOPED_TRACE(closeInstead ? "closed with the close button" : "confirmed with Oke");
        griya::test::StateFixture g(RunMode::Phone);
        griya::state::PopupPresenter() = nullptr;  // the scene's own popups
        // Set before the Boot scene loads, so that the sign-in made during start-up already meets
        // the failure.
        g.signIn->silentResult = engine::platform::SignInStatus::Failed;
        ASSERT_TRUE(engine::content::InstallSceneLoader(g.h.runtime()));
        ASSERT_TRUE(g.h.runtime().Scenes().LoadSceneNow("Boot"));
        ASSERT_TRUE(g.h.RunUntil([] { return ShownPopup() != nullptr; }, 3000)) << "the warning is on screen";
        PopupMenu* popup = ShownPopup();
        EXPECT_NE(popup->InfoText->text.find("data kamu berpotensi hilang"), std::string::npos);
        ASSERT_TRUE(popup->Button1);
        EXPECT_TRUE(popup->Button1->gameObject().activeInHierarchy());
        EXPECT_EQ(popup->Button1->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Text>()->text, "Oke");
        EXPECT_FALSE(popup->Button2 && popup->Button2->gameObject().activeInHierarchy()) << "no cancel button";

        auto* init = g.h.runtime().FindObjectOfType<GameInit>();
        ASSERT_NE(init, nullptr);
        // Ten seconds without an answer show that the warning does not time out and that nothing
        // loads behind it.
        g.h.RunSeconds(10);
        EXPECT_FALSE(init->DataLoaded) << "start-up waits for the player";
        EXPECT_EQ(g.h.runtime().Scenes().GetActiveScene().name, "Boot");
        ASSERT_NE(ShownPopup(), nullptr);

        (closeInstead ? popup->CloseButton : popup->Button1)->onClick.Invoke();
        g.h.Step();
        EXPECT_EQ(ShownPopup(), nullptr);
        // The two runs enclose the 2 s delay: after 1.8 s the data must not be loaded yet, after
        // 1.8 + 0.4 = 2.2 s it must be.
        g.h.RunSeconds(1.8f);
        EXPECT_FALSE(init->DataLoaded) << "2 s after the confirmation";
        g.h.RunSeconds(0.4f);
        EXPECT_TRUE(init->DataLoaded);
    }
}

TEST(BootScene, TheMessageBoardAndTheFadeSurviveLoadsAndLoadMapWorksFromTheGameplayScene) {
    griya::test::StateFixture g;
    auto& rt = g.h.runtime();
    ASSERT_TRUE(engine::content::InstallSceneLoader(rt));
    ASSERT_TRUE(rt.Scenes().LoadSceneNow("Boot"));
    ASSERT_TRUE(g.h.RunUntil([&] { return rt.Scenes().GetActiveScene().name == "Game"; }, 60 * 60));
    g.h.Step(3);
    ASSERT_TRUE(Instance::Has<Session>() && Instance::Has<TransitionUI>());
    auto* board = Instance::Get<Session>();
    auto* fade = Instance::Get<TransitionUI>();
    EXPECT_EQ(rt.FindObjectsOfType<Session>().size(), 1u);
    EXPECT_EQ(board->gameObject().scene(), &rt.Scenes().PersistentScene());
    EXPECT_FALSE(fade->TransitionMenu->gameObject().activeSelf()) << "the overlay hides between changes";

    // The message is left on the board before the change of scene, so that reading 7 afterwards
    // proves the contents survived, not just the object.
    board->Send("FromGame", 7);
    int loads = 0;
    // The gameplay scene is loaded over itself, so the active scene's name cannot show that
    // anything happened; the count of loads does. It is attached after the first arrival and
    // therefore starts at 0.
    rt.Scenes().sceneLoaded.Add([&](engine::Scene& s) { loads += s.name == "Game"; });
    TransitionUI::LoadMap("Game");
    EXPECT_TRUE(fade->TransitionMenu->gameObject().activeSelf());
    // Waits for the fade as well as the load, because the overlay is hidden again only when the
    // whole change is over.
    ASSERT_TRUE(g.h.RunUntil([&] { return loads == 1 && !fade->LoadingMap; }, 600));
    EXPECT_EQ(Instance::Get<Session>(), board) << "the same board after the load";
    EXPECT_EQ(board->GetMessageAs<int>("FromGame"), 7);
    // The reload must not leave a second fade object beside the one that survived.
    EXPECT_EQ(rt.FindObjectsOfType<TransitionUI>().size(), 1u);
    EXPECT_FALSE(fade->TransitionMenu->gameObject().activeSelf());
}
