// Placing side-income objects: the ghost's snap and free turns, its spot check (own
// children, ignored layers, the outer 5 %, triggers, a turned long footprint), the area
// trigger telling the holder, and the placing controls showing and handing items over.
#include <gtest/gtest.h>

#include "business/sideincome/AreaTrigger_SideIncomeArea.h"
#include "business/sideincome/PlaceItemArea.h"
#include "business/sideincome/PlacingObjectMenu.h"
#include "state/actions/Actions.h"
#include "tests/business/SideIncomeFixture.h"

namespace griya::test {
namespace {

// A snap turn adds the step, rounds to a quarter turn and wraps into 0 to 360. So 30 + 90 = 120 is
// 1.33 quarters and gives 90, while 135 + 90 = 225 is 2.5 quarters and goes to the even 2, which
// is 180. A free turn only adds and wraps: 355 + 10 gives 5.
TEST(PlacementTurns, SnapAndFreeTurnTargets) {
    struct Case {
        const char* what;
        float from, delta, target;
        bool snap;
    };
    const Case cases[] = {
        {"30 + 90 rounds down to a quarter", 30, 90, 90, true},
        {"135 + 90 is 2.5 quarters: to the even one", 135, 90, 180, true},
        {"0 - 90 wraps", 0, -90, 270, true},
        {"a free turn past 360 wraps", 355, 10, 5, false},
    };
    for (const Case& c : cases) {
        BootedState b;
        auto* go = engine::NewGameObject("Ghost");
        go->AddComponent<engine::BoxCollider>();
        auto& ghost = go->AddComponent<PlacementPreview>();
        b.s.h.Step(1);
        ghost.Init();
        // The starting angle is set with a free turn, which takes effect at once. A snap turn
        // instead eases over several frames, so its branch has to wait until Snapping is false
        // before the angle can be compared.
        ghost.RotateBy(c.from);
        if (c.snap) {
            EXPECT_FLOAT_EQ(PlacementPreview::SnapTarget(c.from, c.delta), c.target) << c.what;
            ghost.SnapRotateBy(c.delta);
            b.s.h.Step(1);
            EXPECT_TRUE(ghost.Snapping()) << c.what << ": eases there";
            ASSERT_TRUE(b.s.h.RunUntilGameTime([&] { return !ghost.Snapping(); }, 3.0f)) << c.what;
        } else {
            ghost.RotateBy(c.delta);
        }
        EXPECT_FLOAT_EQ(ghost.currentRotationY, c.target) << c.what;
        // The stored angle and the transform are checked separately, since the object itself must
        // have turned as well. The transform's angle is wrapped first and allowed a small error,
        // because it is read back from a rotation.
        EXPECT_NEAR(engine::math::WrapDegrees(go->transform().eulerAngles().y), std::fmod(c.target, 360.0f), 0.05f)
            << c.what;
    }
}

// While the ghost is hidden both kinds of turn are ignored, so the angle it had before hiding, 0
// here, is kept.
TEST(PlacementTurns, NothingWhileHidden) {
    BootedState b;
    auto* go = engine::NewGameObject("Ghost");
    auto& ghost = go->AddComponent<PlacementPreview>();
    b.s.h.Step(1);
    ghost.Init();
    ghost.ShowPreview(false);
    ghost.RotateBy(40);
    ghost.SnapRotateBy(90);
    EXPECT_FLOAT_EQ(ghost.currentRotationY, 0.0f);
}

// Each row places one other collider near a ghost standing at the origin and states whether the
// spot is free. The rows differ in where that collider is, its layer, whether it is a trigger and
// whether it belongs to the ghost.
TEST(PlacementSpot, ValidationTable) {
    struct Case {
        const char* what;
        engine::Vec3 footprint;  // the ghost's box (x, y, z)
        float yaw;
        engine::Vec3 at, size;   // the other collider
        const char* layer;
        bool trigger, child, valid;
    };
    const engine::Vec3 unit(1.0f);
    // The unit box reaches 0.5 from its centre. A neighbour at 0.59 and 0.22 wide starts at 0.48,
    // which is tolerated; one at 0.55 and 0.3 wide starts at 0.40, which is not. The long box
    // turned by 90 reaches 1 along z and 0.5 along x, so an object at z 0.85 blocks it and one at
    // x 0.75 does not, though it would without the turn.
    const Case cases[] = {
        {"free ground", unit, 0, {9, 0.5f, 9}, engine::Vec3(0.2f), "Default", false, false, true},
        {"a crate in the way", unit, 0, {0.3f, 0.5f, 0}, engine::Vec3(0.2f), "Default", false, false, false},
        {"the ghost's own child", unit, 0, {0.3f, 0.5f, 0}, engine::Vec3(0.2f), "Default", false, true, true},
        {"an ignored layer", unit, 0, {0.3f, 0.5f, 0}, engine::Vec3(0.2f), "Ground", false, false, true},
        {"a trigger on another layer", unit, 0, {0.3f, 0.5f, 0}, engine::Vec3(0.2f), "Default", true, false, false},
        {"a neighbour in the outer 5 %", unit, 0, {0.59f, 0.5f, 0}, engine::Vec3(0.22f, 0.2f, 0.2f), "Default", false, false, true},
        {"a neighbour 10 % in", unit, 0, {0.55f, 0.5f, 0}, engine::Vec3(0.3f, 0.2f, 0.2f), "Default", false, false, false},
        {"a long footprint turned: its real side", {2, 1, 1}, 90, {0, 0.5f, 0.85f}, engine::Vec3(0.1f), "Default", false,
         false, false},
        {"a long footprint turned: beside it", {2, 1, 1}, 90, {0.75f, 0.5f, 0}, engine::Vec3(0.1f), "Default", false,
         false, true},
    };
    for (const Case& c : cases) {
        BootedState b;
        auto* go = engine::NewGameObject("Ghost");
        auto& box = go->AddComponent<engine::BoxCollider>();
        box.size = c.footprint;
        // Raises the box by half its height, so that it stands on the ground from y 0 to 1 when
        // the ghost is put at the origin.
        box.center = {0, 0.5f, 0};
        auto& ghost = go->AddComponent<PlacementPreview>();
        // The mask holds one bit per layer, while NameToLayer gives an index, hence the shift. The
        // other object's layer field below takes the plain index.
        ghost.layersToIgnore.value = 1 << engine::LayerMask::NameToLayer("Ground");
        auto* other = engine::NewGameObject("Other", c.child ? &go->transform() : nullptr);
        other->layer = engine::LayerMask::NameToLayer(c.layer);
        other->transform().SetPosition(c.at);
        auto& ob = other->AddComponent<engine::BoxCollider>();
        ob.size = c.size;
        ob.isTrigger = c.trigger;
        b.s.h.Step(1);
        ghost.Init();
        // Turned before it is placed, so the spot is judged with the turned footprint. No frame
        // runs before isValid is read, so the verdict must be ready when the call returns.
        ghost.RotateBy(c.yaw);
        ghost.SetPositionBasedOnRaycast({0, 0, 0});
        EXPECT_EQ(ghost.isValid, c.valid) << c.what;
        EXPECT_FALSE(box.enabled()) << c.what << ": the ghost's collider stays off";
    }
}

// The ground here is empty, so the refusal can only come from the ghost having no box to check
// with.
TEST(PlacementSpot, NoColliderNeverValid) {
    BootedState b;
    auto& ghost = engine::NewGameObject("Ghost")->AddComponent<PlacementPreview>();
    b.s.h.Step(1);
    ghost.Init();
    ghost.SetPositionBasedOnRaycast({0, 0, 0});
    EXPECT_FALSE(ghost.isValid);
}

// A booted game with a side-income world, a trigger area with its outline, a player body, and the
// placing menu with its two widgets. The pointers only refer to engine objects; the struct does
// not delete them.
struct AreaWorld {
    BootedState b;
    // Built from b, so b has to stay declared above it: members are initialised in the order of
    // declaration.
    SideIncomeWorld w{b};
    AreaTrigger_SideIncomeArea* area = nullptr;
    PlaceItemArea* hooks = nullptr;
    PlacingObjectMenu* menu = nullptr;
    engine::GameObject *storageButton = nullptr, *controls = nullptr, *outline = nullptr;
    engine::Collider* body = nullptr;
    AreaWorld() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* a = engine::NewGameObject("Area");
        a->AddComponent<engine::BoxCollider>().isTrigger = true;
        area = &a->AddComponent<AreaTrigger_SideIncomeArea>();
        area->playerLayerMask.value = 1 << engine::LayerMask::NameToLayer("Player");
        outline = engine::NewGameObject("Outline", &a->transform());
        hooks = &a->AddComponent<PlaceItemArea>();
        hooks->Outline = outline;
        // The player's collider is a sibling of the holder under the same parent, not on the
        // holder itself. The area therefore has to get from the collider that enters to the holder
        // beside it.
        auto* bodyGo = engine::NewGameObject("Body", w.holder->transform().parent());
        bodyGo->layer = engine::LayerMask::NameToLayer("Player");
        body = &bodyGo->AddComponent<engine::CapsuleCollider>();
        auto* m = engine::NewGameObject("PlacingObjectMenu");
        storageButton = engine::NewGameObject("Storage", &m->transform());
        controls = engine::NewGameObject("Controls", &m->transform());
        menu = &m->AddComponent<PlacingObjectMenu>();
        menu->uiButtonSideIncomeInventory = storageButton;
        menu->placingController = controls;
        rt.EndBatch();
        b.s.h.Step(2);
        // Two units are stocked so that the tests can tell one unit taken (1 left) from the whole
        // stack taken (0 left).
        Inventory::Add(SideIncomeWorld::Item("SideIncome_Jajanan"), 2, nullptr);
    }
};

TEST(PlacementArea, EnteringShowsTheStorageButtonAndLeavingGivesTheHeldItemBack) {
    AreaWorld a;
    EXPECT_FALSE(a.storageButton->activeSelf());
    EXPECT_FALSE(a.controls->activeSelf());
    // Another layer's collider is not the player.
    auto* stranger = engine::NewGameObject("Stranger");
    auto& sc = stranger->AddComponent<engine::BoxCollider>();
    // The trigger methods are called directly, so the test does not depend on moving bodies
    // through the physics. This collider has the default layer, which is not in the area's
    // playerLayerMask.
    a.area->OnTriggerEnter(&sc);
    EXPECT_FALSE(a.storageButton->activeSelf());
    a.area->OnTriggerEnter(a.body);
    EXPECT_TRUE(a.storageButton->activeSelf());
    // Choosing an item from the storage hands it over and takes one unit.
    a.menu->OpenInventorySideIncomeItem();
    Inventory* storage = Inventory::Main();
    ASSERT_TRUE(storage->LastClickCallback);
    int slot = -1;
    for (size_t i = 0; i < storage->Items.size(); ++i)
        if (storage->Items[i].Key == "SideIncome_Jajanan") slot = static_cast<int>(i);
    ASSERT_GE(slot, 0);
    // The pick reports the 2 units of the entry, yet only one is taken, since one object is placed
    // at a time. The stock goes from 2 to 1.
    storage->LastClickCallback(StorageClickedItemInfo(&SideIncomeWorld::Item("SideIncome_Jajanan"), 2, slot));
    EXPECT_EQ(a.w.Stored("SideIncome_Jajanan"), 1);
    EXPECT_TRUE(a.controls->activeSelf());
    EXPECT_TRUE(a.outline->activeSelf()) << "the area shows its outline while an item is held";
    // A second choice while holding takes nothing.
    storage->LastClickCallback(StorageClickedItemInfo(&SideIncomeWorld::Item("SideIncome_Jajanan"), 1, slot));
    EXPECT_EQ(a.w.Stored("SideIncome_Jajanan"), 1);
    // Leaving the area cancels the placing: the unit returns to the storage, making 2 again, and
    // the button, the controls and the outline are all hidden.
    a.area->OnTriggerExit(a.body);
    EXPECT_EQ(a.w.Stored("SideIncome_Jajanan"), 2) << "the held unit is back";
    EXPECT_FALSE(a.storageButton->activeSelf());
    EXPECT_FALSE(a.controls->activeSelf());
    EXPECT_FALSE(a.outline->activeSelf());
}

TEST(PlacementArea, PlacingMakesARegisteredObjectAndHeldRotateTurnsEachFrame) {
    AreaWorld a;
    a.b.s.h.RunSeconds(2.1f);
    bool ok = false;
    // The item goes straight to the holder without a pick from the storage. ok is an output, and
    // the ghost is used only once it is true.
    a.w.holder->PlacingItem(SideIncomeWorld::Item("SideIncome_Minuman"), ok);
    ASSERT_TRUE(ok);
    PlacementPreview* ghost = a.w.holder->placementPreview.get();
    ASSERT_NE(ghost, nullptr);
    ghost->SetPositionBasedOnRaycast({20, 0, 20});
    a.menu->StartHoldRotate(1);
    // Three frames of holding at 10 degrees each make 30. The two frames after StopHold must add
    // nothing.
    a.b.s.h.Step(3);
    a.menu->StopHold();
    a.b.s.h.Step(2);
    EXPECT_FLOAT_EQ(ghost->currentRotationY, 30.0f) << "10 degrees a frame while held";
    // Set to the same point again so that isValid is worked out for the turned ghost and not for
    // the angle it had before.
    ghost->SetPositionBasedOnRaycast({20, 0, 20});
    ASSERT_TRUE(ghost->isValid);
    a.menu->PlaceObject();
    a.b.s.h.Step(1);
    ASSERT_EQ(a.w.manager->currentSideIncomeObjects.size(), 1u);
    EXPECT_EQ(a.w.SavedKeys(), std::vector<std::string>{"SideIncome_Minuman"});
    // The placed object takes over the ghost's angle, and not only its position.
    EXPECT_NEAR(a.w.manager->currentSideIncomeObjects[0].obj->transform().eulerAngles().y, 30.0f, 0.01f);
    EXPECT_FALSE(a.controls->activeSelf());
}

// Placing can also be asked for as text: an action name followed by its arguments as JSON. It is
// carried out only if the key matches the item now held; otherwise the returned status explains
// the refusal and nothing is placed.
TEST(PlacementArea, PlacingFromItsTextPlacesOnlyTheHeldItemOnAFreeSpot) {
    struct Case {
        const char* what;
        bool hold;
        engine::Vec3 at;  // where the ghost stands
        const char* text;
        const char* refusal;  // "" when it is placed
    };
    const Case cases[] = {
        {"placed", true, {20, 0, 20}, R"(PlaceSideIncomeObject {"Key":"SideIncome_Minuman"})", ""},
        {"another item",
         true,
         {20, 0, 20},
         R"(PlaceSideIncomeObject {"Key":"SideIncome_Jajanan"})",
         "PlaceSideIncomeObject: the held item is SideIncome_Minuman"},
        {"nothing held",
         false,
         {20, 0, 20},
         R"(PlaceSideIncomeObject {"Key":"SideIncome_Minuman"})",
         "PlaceSideIncomeObject: nothing is held to place"},
    };
    for (const Case& c : cases) {
        AreaWorld a;
        a.b.s.h.RunSeconds(2.1f);
        // The ghost exists only while an item is held, so the position of a row is used only in
        // this branch.
        if (c.hold) {
            bool ok = false;
            a.w.holder->PlacingItem(SideIncomeWorld::Item("SideIncome_Minuman"), ok);
            ASSERT_TRUE(ok) << c.what;
            a.w.holder->placementPreview->SetPositionBasedOnRaycast(c.at);
        }
        const engine::Status s = griya::state::RunEncoded(c.text);
        EXPECT_EQ(s.ok() ? std::string() : s.message(), c.refusal) << c.what;
        a.b.s.h.Step(1);
        // Checked in addition to the message: a refused request must leave the manager's list
        // empty, and an accepted one adds exactly one object.
        EXPECT_EQ(a.w.manager->currentSideIncomeObjects.size(), *c.refusal ? 0u : 1u) << c.what;
    }
}

}  // namespace
}  // namespace griya::test
