// The wardrobe in the gameplay scene, opened from the emote panel: owned skins only, in the
// record's order, no use button for the worn skin, and using another puts it on and saves.
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "tests/state/StateFixture.h"
#include "tests/support/UiDriver.h"
#include "world/skins/PlayerSkinChangeMenu.h"
#include "world/skins/PlayerSkinController.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::IsShownPath;
using engine::ui::TextAtPath;
using Solvane::Data::UserData;

TEST(Wardrobe, ListsOwnedSkinsInOrderAndPutsTheChosenOneOn) {
    StateFixture f;
    UserData* user = nullptr;
    // `user` is null until this callback runs inside the boot, and the rest of the test relies on
    // it. The unknown key is placed in the middle so that both the filtering and the order show in
    // the slots.
    f.BootIntoGameScene(true, [&] {
        user = Instance::Get<UserData>();
        user->OwnedSkins = {"Skin_Kebaya", "Skin_Hilang", "Default"};
        user->CurrentSkin = "Default";
    });
    // A fatal assertion inside the boot returns only from the function it stands in. This check
    // ends the test before the pointers below are used.
    ASSERT_FALSE(::testing::Test::HasFailure());
    int saves = 0;
    // Added after the boot, so saves made while the scene starts are left out and the single save
    // expected at the end belongs to Apply.
    user->OnDataSaved([&] { ++saves; });
    auto* menu = PlayerSkinChangeMenu::Main();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->OpenButton) << "the emote panel's \"Ganti Baju\"";
    menu->OpenButton->onClick.Invoke();
    f.h.Step(1);
    const std::string panel = "Canvas/PlayerSkinChangeMenu/Panel/";
    ASSERT_TRUE(IsShownPath(panel));
    auto& slots = *menu->SkinSlotContainer;
    int live = 0;
    for (int i = 0; i < slots.childCount(); ++i) live += !slots.GetChild(i)->gameObject().IsDestroyPending();
    EXPECT_EQ(live, 2) << "owned and known skins only";
    // The slots just built are the last children, so the first of the two is at childCount() - 2:
    // index 0 with no leftovers, index 3 if three old slots still wait to be destroyed.
    EXPECT_EQ(slots.GetChild(slots.childCount() - 2)->gameObject().name, "Slot_Skin_Kebaya") << "the record's order";
    // No slot has been clicked yet, so the preview shows the worn skin, "Default", under its
    // display name.
    EXPECT_EQ(TextAtPath(panel + "Preview/Name"), "Kaos Oblong");
    ASSERT_TRUE(ClickPath(panel + "Slots/Slot_Default"));
    EXPECT_FALSE(IsShownPath(panel + "Preview/Apply")) << "the worn skin";
    ASSERT_TRUE(ClickPath(panel + "Slots/Slot_Skin_Kebaya"));
    ASSERT_TRUE(IsShownPath(panel + "Preview/Apply"));
    ASSERT_TRUE(ClickPath(panel + "Preview/Apply"));
    f.h.Step(1);
    EXPECT_EQ(PlayerSkinController::Main()->CurrentSkin->Key, "Skin_Kebaya");
    EXPECT_EQ(user->CurrentSkin, "Skin_Kebaya");
    EXPECT_EQ(saves, 1);
    // With the pick cleared, the preview falls back to the worn skin. That is now Kebaya, which is
    // why its name shows and the button is hidden again.
    EXPECT_EQ(menu->CurrentSelectedSkin, nullptr);
    EXPECT_EQ(TextAtPath(panel + "Preview/Name"), "Kebaya");
    EXPECT_FALSE(IsShownPath(panel + "Preview/Apply"));
}

}  // namespace
}  // namespace griya::test
