/*
 * Checks when the toast bar comes up, how long it stays, and its text, sound, colour and icon.
 * Push returns an info object whose settings are chained on after the call, so the tests let
 * frames run before they look at the bar. A toast waits by default while a menu is shown, and
 * without an active toast object the push returns an inert info.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "tests/core/ui/CoreSceneFixture.h"

namespace {

using namespace Solvane::UI;
using griya::test::CoreScene;

class GameNotifTest : public CoreScene {
protected:
    bool BarShown() const { return toast->NotificationBar->activeSelf(); }
    std::string BarText() const { return toast->NotificationText->text; }
};

TEST_F(GameNotifTest, ShowsForItsDurationWithTheSoundOfItsKind) {
    GameNotif::Push("Kamar disewa")->Duration(1.0f);
    EXPECT_TRUE(h.RunUntil([&] { return BarShown(); }, 20));
    EXPECT_EQ(BarText(), "Kamar disewa");
    EXPECT_EQ(Plays("Notif_Normal"), 1);
    EXPECT_EQ(toast->NotificationText->color, toast->NormalNotificationColor);
    // 0.9 s falls short of the 1.0 s duration and 0.9 + 0.2 = 1.1 s is past it, so the end of the
    // toast is held between the two.
    h.RunSeconds(0.9f);
    EXPECT_TRUE(BarShown());
    h.RunSeconds(0.2f);
    EXPECT_FALSE(BarShown());
}

TEST_F(GameNotifTest, SoundAndColourByKind) {
    struct Case {
        NotifType type;
        const char* sound;  // given; empty: the kind's own
        const char* expect;
    };
    // A sound given by name wins over the kind's own, while the colour still follows the kind: the
    // third case plays Mission_New in the warning colour.
    const Case cases[] = {{NotifType::Warning, "", "Notif_Warning"},
                          {NotifType::Error, "", "Notif_Error"},
                          {NotifType::Warning, "Mission_New", "Mission_New"}};
    for (const auto& c : cases) {
        engine::audio::AudioService::Current().ClearRecords();
        GameNotif::Push("x")->Type(c.type).Sound(c.sound).Duration(0.1f);
        h.Step(10);
        EXPECT_EQ(Plays(c.expect), 1) << c.expect;
        const engine::Color want =
            c.type == NotifType::Warning ? toast->WarningNotificationColor : toast->ErrorNotificationColor;
        EXPECT_EQ(toast->NotificationText->color, want) << c.expect;
        // 0.3 s outlasts the duration of 0.1 s, so the bar is down before the next case begins.
        h.RunSeconds(0.3f);
    }
}

TEST_F(GameNotifTest, WaitsForTheLastMenuThenItsDelay) {
    ShowMenu();
    GameNotif::Push("Misi baru")->Delay(0.5f).Duration(1.0f).Icon("icon_money");
    // Longer than delay and duration together (1.5 s): a toast that ignored the menu would be over
    // by now and could not come up after the close below.
    h.RunSeconds(2.0f);
    EXPECT_FALSE(BarShown());
    CloseMenu();
    // The delay of 0.5 s runs from the close and not from the push, so after 0.4 s the bar is
    // still down.
    h.RunSeconds(0.4f);
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(h.RunUntil([&] { return BarShown(); }, 30));
    EXPECT_EQ(BarText(), "Misi baru");
    EXPECT_TRUE(toast->NotificationIcon->gameObject().activeSelf());
    EXPECT_EQ(toast->NotificationIcon->sprite, "icon_money");
}

TEST_F(GameNotifTest, ToastsWithoutWaitingShowOverAMenu) {
    ShowMenu();
    // The flag is cleared after Push has returned and must still count.
    GameNotif::Push("Sekarang")->_WaitForUI = false;
    EXPECT_TRUE(h.RunUntil([&] { return BarShown(); }, 10));
}

TEST_F(GameNotifTest, LaterToastTakesTheBarForItsOwnDuration) {
    GameNotif::Push("Pertama")->Duration(0.5f);
    GameNotif::Push("Kedua")->Duration(2.0f);
    EXPECT_TRUE(h.RunUntil([&] { return BarShown(); }, 20));
    EXPECT_EQ(BarText(), "Kedua");
    // The end of the first toast must not hide a bar that the second one now holds.
    h.RunSeconds(1.0f);  // past the first toast's duration
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(BarText(), "Kedua");
    // 1.0 + 1.2 = 2.2 s is past the second toast's 2.0 s. Both toasts played their sound, though
    // only the second kept the bar.
    h.RunSeconds(1.2f);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Plays("Notif_Normal"), 2);
}

TEST_F(GameNotifTest, PushToAnInactiveToastIsInertButChainable) {
    toast->gameObject().SetActive(false);
    auto info = GameNotif::Push("Tidak tampil");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsInert());
    info->Duration(2.0f).Type(NotifType::Error).Sound("X");  // safe
    // Active again and given time to run, the object would now show a toast that had merely been
    // held back.
    toast->gameObject().SetActive(true);
    h.Step(30);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Plays("X") + Plays("Notif_Error"), 0);
}

// Uses a bare harness and no scene, so there is no toast object to find at all.
TEST(GameNotifAlone, PushWithoutAToastServiceIsInert) {
    griya::test::Harness h;
    auto info = GameNotif::Push("Halo");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsInert());
    EXPECT_TRUE(h.LogContains("no toast service"));
}

}  // namespace
