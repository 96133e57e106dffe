// The vehicle skin menu in the gameplay scene, clicked as a player does: owned skins only,
// no apply button for the skin in use, applying saves the key and swaps the ridden model,
// and a skin bought while the menu is closed is listed at the next opening.
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Image.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "tests/state/StateFixture.h"
#include "tests/support/UiDriver.h"
#include "world/player/PlayerController.h"
#include "world/vehicle/CarControlManager.h"
#include "world/vehicle/CarProfile.h"
#include "world/vehicle/CarSkinChangeMenu.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::IsShownPath;
using engine::ui::TextAtPath;
using Solvane::Data::UserData;

// Ends in a slash so that child names can be appended directly; the tests also pass it alone as
// the path of the panel itself.
const std::string kPanel = "Canvas/CarSkinChangeMenu/Panel/";

// Boots the gameplay scene with two owned vehicles, the default one in use, and keeps the objects
// the tests look at. `user` is set inside the boot callback, while the manager and the menu can be
// looked up only once the scene exists.
struct MenuScene {
    MenuScene() {
        f.BootIntoGameScene(true, [this] {
            user = Instance::Get<UserData>();
            user->OwnedCars = {"Default", "Mobil_Kijang"};
            user->CurrentCar = "Default";
        });
        manager = CarControlManager::Main();
        menu = CarSkinChangeMenu::Main();
        // Listens only after the boot, so saves made during start-up are not counted and a test
        // begins at 0.
        user->OnDataSaved([this] { ++saves; });
    }
    int Slots() const {
        int n = 0;
        auto& c = *menu->SkinSlotContainer;
        // Slots from an earlier listing may still be children while they wait to be destroyed, so
        // they are skipped.
        for (int i = 0; i < c.childCount(); ++i) n += !c.GetChild(i)->gameObject().IsDestroyPending();
        return n;
    }

    StateFixture f;
    UserData* user = nullptr;
    CarControlManager* manager = nullptr;
    CarSkinChangeMenu* menu = nullptr;
    int saves = 0;
};

TEST(CarSkinMenu, ListsOwnedSkinsAndAppliesTheChosenOneWhileRiding) {
    MenuScene s;
    ASSERT_TRUE(s.manager && s.menu);
    // The ride comes first because the garage button belongs to the driving controls, and the
    // later checks need a ride that is under way when the model is swapped.
    s.manager->Ride();
    s.f.h.Step(2);
    ASSERT_TRUE(s.manager->CarControlUI && s.manager->CarControlUI->activeSelf()) << "the driving controls";
    // The driving controls' garage button opens the menu (the on-screen controls are a touch
    // screen's; its click reaches the same entry point).
    ASSERT_TRUE(s.menu->OpenButton);
    s.menu->OpenButton->onClick.Invoke();
    s.f.h.Step(1);
    EXPECT_TRUE(IsShownPath(kPanel));
    // The open menu must also be known to the MenuManager, not just be visible. The check after
    // Close is the other half: the entry has to be taken away again.
    EXPECT_TRUE(Solvane::UI::MenuManager::Main()->HasMenuShowed());
    EXPECT_EQ(s.Slots(), 2) << "owned skins only";
    EXPECT_EQ(TextAtPath(kPanel + "Preview/Name"), "Motor Bebek") << "the skin in use";
    EXPECT_FALSE(IsShownPath(kPanel + "Preview/Apply"));

    ASSERT_TRUE(ClickPath(kPanel + "Slots/Slot_Default"));
    EXPECT_FALSE(IsShownPath(kPanel + "Preview/Apply")) << "the skin in use needs no apply";
    ASSERT_TRUE(ClickPath(kPanel + "Slots/Slot_Mobil_Kijang"));
    EXPECT_EQ(TextAtPath(kPanel + "Preview/Name"), "Mobil Keluarga");
    // The second child of the preview panel is its picture, so reordering the panel's children
    // would break this line. The sprite name is "Car_" followed by the skin's key.
    auto* icon = s.menu->SkinPreviewPanel->GetChild(1)->gameObject().GetComponent<engine::ui::Image>();
    EXPECT_EQ(icon->sprite, "Car_Mobil_Kijang");
    ASSERT_TRUE(IsShownPath(kPanel + "Preview/Apply"));
    // Clicking a slot only picks a skin for the preview; the record stays unsaved until Apply.
    EXPECT_EQ(s.saves, 0);

    ASSERT_TRUE(ClickPath(kPanel + "Preview/Apply"));
    // The frames let the new model take the old one's place before the manager's state is read.
    s.f.h.Step(2);
    EXPECT_EQ(s.user->CurrentCar, "Mobil_Kijang");
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(s.manager->CurrentSkin->Key, "Mobil_Kijang");
    // The swap must carry the ride over: the new vehicle is active and the player still counts as
    // riding, with no second call to Ride.
    EXPECT_TRUE(s.manager->CurrentCar->Active) << "riding on the new model";
    EXPECT_TRUE(PlayerController::Main()->Riding);
    EXPECT_EQ(s.menu->CurrentSelectedSkin, nullptr) << "nothing picked after applying";
    EXPECT_EQ(TextAtPath(kPanel + "Preview/Name"), "Mobil Keluarga") << "the preview shows the new skin";
    EXPECT_FALSE(IsShownPath(kPanel + "Preview/Apply"));
    // Still two, so applying must not leave a second set of slots beside the first.
    EXPECT_EQ(s.Slots(), 2);

    ASSERT_TRUE(ClickPath(kPanel + "Close"));
    EXPECT_FALSE(IsShownPath(kPanel));
    EXPECT_FALSE(Solvane::UI::MenuManager::Main()->HasMenuShowed());
}

TEST(CarSkinMenu, ASkinBoughtWhileClosedIsListedAtTheNextOpening) {
    MenuScene s;
    // Opened by a direct call and without riding, since this test is only about what the list
    // holds.
    s.menu->Show();
    s.f.h.Step(1);
    EXPECT_EQ(s.Slots(), 2);
    s.menu->Close();
    // The keys go straight into the record and the menu is not told, so Show has to read the owned
    // vehicles anew. Four keys are owned by then, but Motor_Hilang names no skin, which leaves
    // three slots.
    s.user->OwnedCars.push_back("Motor_Sport");
    s.user->OwnedCars.push_back("Motor_Hilang");
    s.menu->Show();
    s.f.h.Step(1);
    EXPECT_EQ(s.Slots(), 3) << "the bought skin is listed, the unknown key is not";
    EXPECT_TRUE(IsShownPath(kPanel + "Slots/Slot_Motor_Sport"));
}

}  // namespace
}  // namespace griya::test
