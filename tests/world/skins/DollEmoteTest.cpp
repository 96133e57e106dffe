// The rider doll and the emote panel in the gameplay scene: the doll wears the player's skin
// and takes the rain while he rides (built once per skin), and the emote panel shows its
// buttons in third person only, hides special emotes not owned, plays an emote and closes,
// and gives the camera back only when it was opened in third person.
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/menus/OtherMenu.h"
#include "tests/state/StateFixture.h"
#include "tests/support/UiDriver.h"
#include "world/clock/Bed.h"
#include "world/clock/Rain.h"
#include "world/player/PlayerController.h"
#include "world/player/ThirdPersonController.h"
#include "world/skins/EmoteUI.h"
#include "world/skins/PlayerDoll.h"
#include "world/skins/PlayerSkinController.h"
#include "world/vehicle/CarControlManager.h"
#include "world/vehicle/CarProfile.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::IsShownPath;
using Solvane::Data::UserData;

// A booted gameplay scene for one test. `before` runs inside the callback handed to the boot, so a
// test sets its UserData there instead of after the constructor returns; `player` is looked up
// once the boot is done. With no `before`, UserData is left as the boot has it.
struct GameWorld {
    explicit GameWorld(const std::function<void(UserData&)>& before = nullptr) {
        f.BootIntoGameScene(true, [&] {
            if (before) before(*Instance::Get<UserData>());
        });
        player = PlayerController::Main();
    }
    // Counts the children that are not waiting to be destroyed. A destroyed child can still hang
    // under its parent, so childCount() alone could give 4 for a body and arms that were just
    // replaced, where this gives 2.
    static int Live(engine::Transform& t) {
        int n = 0;
        for (int i = 0; i < t.childCount(); ++i) n += !t.GetChild(i)->gameObject().IsDestroyPending();
        return n;
    }
    StateFixture f;
    PlayerController* player = nullptr;
};

TEST(PlayerDoll, TheRiderWearsThePlayersSkinAndTakesTheRainWhileHeRides) {
    GameWorld w([](UserData& u) { u.CurrentSkin = "Skin_Batik"; });
    auto* manager = CarControlManager::Main();
    auto* doll = manager->CurrentCar->Doll->GetComponent<PlayerDoll>();
    ASSERT_NE(doll, nullptr);
    auto* rain = w.player->RainFX->GetComponent<Rain>();
    // Nothing here calls Sync: riding and the two steps after it have to dress the doll by
    // themselves.
    manager->Ride();
    w.f.h.Step(2);
    ASSERT_NE(doll->currentSkin, nullptr);
    EXPECT_EQ(doll->currentSkin->Key, "Skin_Batik");
    EXPECT_EQ(GameWorld::Live(*doll->TPBody), 2) << "the body and the arms";
    EXPECT_EQ(rain->Pivot.get(), &doll->transform()) << "the rain follows the rider";
    // Builds is a running total and is not reset between rides, so the checks below read 1 again
    // after the second ride and 2 after the change of skin.
    EXPECT_EQ(doll->Builds, 1);

    manager->Leave();
    w.f.h.Step(1);
    EXPECT_EQ(rain->Pivot.get(), &w.player->transform()) << "and the player again after";
    manager->Ride();
    w.f.h.Step(2);
    EXPECT_EQ(doll->Builds, 1) << "the same skin is not rebuilt";
    // The skin changes in the middle of a ride, with no new Ride() to follow it, so the doll is
    // told through Sync. A different key means a real rebuild, taking Builds from 1 to 2.
    PlayerSkinController::Main()->SetSkin(*PlayerSkinController::Main()->Ref("Skin_Kebaya"));
    doll->Sync();
    w.f.h.Step(1);
    EXPECT_EQ(doll->currentSkin->Key, "Skin_Kebaya");
    EXPECT_EQ(doll->Builds, 2);
}

TEST(PlayerDoll, TheLandlordsBedHasASleeperDollThatWearsTheWornSkin) {
    GameWorld w([](UserData& u) { u.CurrentSkin = "Skin_Pendekar"; });
    auto* bed = engine::Runtime::Current().FindObjectOfType<Bed>();
    ASSERT_NE(bed, nullptr);
    ASSERT_TRUE(bed->Doll) << "the bed's sleeper is a player doll";
    ASSERT_TRUE(bed->Doll->TPBody);
    // The sleeper is dressed by using the bed, without any ride or Sync from the test; the skin is
    // read one step later.
    bed->Interact();
    w.f.h.Step(1);
    ASSERT_NE(bed->Doll->currentSkin, nullptr);
    EXPECT_EQ(bed->Doll->currentSkin->Key, "Skin_Pendekar");
    EXPECT_EQ(GameWorld::Live(*bed->Doll->TPBody), 2);
}

TEST(EmotePanel, ShowsEmotesInThirdPersonOnlyAndRestoresTheCameraItFound) {
    // Starting with no owned emotes is what makes the Silat button's absence below mean something;
    // Joget shows all the same, so it does not depend on this list.
    GameWorld w([](UserData& u) { u.OwnedEmotes.clear(); });
    auto* other = Instance::Get<OtherMenu>();
    const std::string panel = "Canvas/OtherMenu/Panel/Emote/";

    other->Show(3);  // first person
    w.f.h.Step(1);
    EXPECT_TRUE(IsShownPath(panel + "Notice"));
    EXPECT_FALSE(IsShownPath(panel + "Buttons"));
    auto& cams = w.player->TPController->Cameras;
    ASSERT_GE(cams.size(), 2u);
    // Read while the panel is already open, so the comparison after Close() is about what closing
    // does to this camera.
    const bool farBefore = cams[1]->activeSelf();
    other->Close();
    w.f.h.Step(1);
    EXPECT_EQ(cams[1]->activeSelf(), farBefore) << "opened in first person: cameras untouched";

    // The view is switched while the menu is closed, so the next Show(3) opens in third person and
    // swaps the notice for the buttons.
    w.player->SwitchPOV(false);
    w.f.h.Step(2);
    other->Show(3);
    w.f.h.Step(1);
    EXPECT_TRUE(IsShownPath(panel + "Buttons"));
    EXPECT_FALSE(IsShownPath(panel + "Notice"));
    EXPECT_FALSE(IsShownPath(panel + "Buttons/Silat")) << "a special emote not owned";
    EXPECT_TRUE(IsShownPath(panel + "Buttons/Joget"));
    // The far camera is turned on from inside the panel, before the emote closes it. The check
    // after closing goes by CamIdx, the player's own camera index, not by the camera picked here.
    ASSERT_TRUE(ClickPath(panel + "Buttons/KameraJauh"));
    EXPECT_TRUE(cams[1]->activeSelf());
    ASSERT_TRUE(ClickPath(panel + "Buttons/Joget"));
    w.f.h.Step(1);
    EXPECT_FALSE(other->Active) << "an emote closes the menu";
    EXPECT_EQ(w.player->ThirdPersonBody->gameObject().GetComponent<engine::Animator>()->GetInteger("EmoteIdx"), 1);
    EXPECT_EQ(cams[w.player->CamIdx]->activeSelf(), true) << "the camera it was opened with is back";

    // Ownership changes between two showings; the button is looked for only after the panel is
    // shown again.
    Instance::Get<UserData>()->OwnedEmotes = {"Emote_Silat"};
    other->Show(3);
    w.f.h.Step(1);
    EXPECT_TRUE(IsShownPath(panel + "Buttons/Silat")) << "owned now";
}

}  // namespace
}  // namespace griya::test
