// Held-item placement: one item at a time, the preview following the aim, the 95 % box spot
// check (triggers count, ignored layers do not), snap and free turns, placing, and every way
// of letting go (cancel, leaving the area, the holder going, a scene change) returning the
// held unit exactly once.
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/PrefabLibrary.h"
#include "state/items/ItemReference.h"
#include "state/items/SideIncomeItem.h"
#include "state/session/TransitionUI.h"
#include "state/storage/Inventory.h"
#include "tests/world/RigFixture.h"
#include "world/probe/IPlaceableObject.h"
#include "world/probe/PlayerItemHolder.h"

// Stands in for a placeable item's own script. It carries the link from the item to its preview
// prefab and counts the Placed calls, so a test can tell one call from none or two.
class TestPlaceable : public engine::Behaviour, public IPlaceableObject {
public:
    engine::content::Prefab previewModel;
    template <class V>
    void Visit(V& v) {
        // The name must match the key in the prefab JSON below, which is how the preview link gets
        // its value.
        v("previewModel", previewModel);
    }
    void Placed() override { ++placed; }
    // Left out of Visit, so it is not prefab data and each placed copy starts from 0.
    int placed = 0;
};
// Makes the type name usable in the "type" entries of the prefab JSON.
GRIYA_COMPONENT(TestPlaceable);

namespace griya::test {
namespace {

// A player at the origin looking at the ground ahead, with a storage that holds no stalls. A unit
// handed to the holder is therefore not taken from the storage, and the count going from 0 to 1
// means one was returned.
struct HolderWorld : RigFixture {
    HolderWorld() {
        auto& lib = engine::content::PrefabLibrary::Shared();
        std::string error;
        // The library is shared and outlives a single fixture, so the two prefabs are added only
        // the first time.
        if (!lib.Find("TestStallPreview")) {
            lib.Add("TestStallPreview", engine::data::Json::parse(R"({"name":"Preview","components":[
                {"type":"BoxCollider","size":[1,1,1],"center":[0,0.5,0]},
                {"type":"MeshRenderer"},{"type":"PlacementPreview","ignoredLayers":{"value":2048}}]})"), "test", error);
            // Both prefabs have the same 1 m box, centred 0.5 m up so that its base lies at the
            // object's origin. The preview thus tests the space the placed stall will take.
            lib.Add("TestStall", engine::data::Json::parse(R"({"name":"Stall","components":[
                {"type":"BoxCollider","size":[1,1,1],"center":[0,0.5,0]},
                {"type":"TestPlaceable","previewModel":{"prefab":"TestStallPreview"}}]})"), "test", error);
        }
        item.Key = "Stall";
        item.MaxStack = 5;
        item.SideIncomeObject = engine::content::Prefab::Find("TestStall");
        // Keeps the address of the catalogue's entry, not of the local item; later checks compare
        // currentItemDataHeld with this pointer.
        stall = &catalogue.Add(item);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        inv = &engine::NewGameObject("Storage")->AddComponent<Inventory>();
        // Set inside the batch, so the storage has its catalogue by the time the batch ends.
        inv->Reference = &catalogue;
        rt.EndBatch();
        holder = player->GetComponent<PlayerItemHolder>();
        player->Snap({0, 0, 0}, engine::math::Identity());
        player->FPController->NormalizeRotation(45.0f);  // look down at the ground 1.7 m ahead
        f.h.RunSeconds(1.1f);
        // The listeners capture this, so the fixture must stay where it was built and not be
        // copied or moved.
        holder->OnStartPlacing.Add([this] { ++starts; });
        holder->OnFinishPlacing.Add([this] { ++finishes; });
    }
    // The catalogue goes before the runtime: let go of the item while both are there.
    ~HolderWorld() {
        // Looks the holders up afresh, disabled ones included, because a test may have destroyed
        // the rig or cleared the holder pointer.
        for (auto* h : engine::Runtime::Current().FindObjectsOfType<PlayerItemHolder>(true)) h->CancelPlacingItem();
    }
    int Held() const { return inv->GetItemCountID("Stall"); }
    bool Hold() {
        bool ok = false;
        holder->PlacingItem(*stall, ok);
        return ok;
    }

    ItemReference catalogue;
    SideIncomeItem item;
    const SideIncomeItem* stall = nullptr;
    Inventory* inv = nullptr;
    PlayerItemHolder* holder = nullptr;
    int starts = 0, finishes = 0;
};

TEST(Holder, OneItemAtATimeAndOnlyWhenAllowed) {
    HolderWorld w;
    EXPECT_TRUE(w.Hold());
    EXPECT_EQ(w.starts, 1);
    EXPECT_FALSE(w.Hold()) << "already holding";
    w.holder->CancelPlacingItem();
    // Set after the cancel, so the refusal that follows comes from this flag and not from an item
    // still in hand.
    w.holder->isAbleToHoldItem = false;
    EXPECT_FALSE(w.Hold());
    // A refused attempt raises no start event.
    EXPECT_EQ(w.starts, 1);
}

TEST(Holder, PreviewFollowsTheAimAndChecksItsSpot) {
    struct Case {
        const char* what;
        bool obstacle;
        bool trigger;
        const char* layer;
        bool valid;
    };
    for (const Case& c : {Case{"free ground", false, false, "Default", true},
                          Case{"a crate in the way", true, false, "Default", false},
                          Case{"a trigger zone", true, true, "Default", false},
                          Case{"an ignored layer", true, false, "Ground", true}}) {
        HolderWorld w;
        ASSERT_TRUE(w.Hold());
        w.f.h.Step(2);
        PlacementPreview* preview = w.holder->placementPreview.get();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->gameObject().activeSelf()) << c.what;
        // From an eye 1.67 m up, looking 45 degrees down, the view meets the ground 1.67 / tan 45
        // = 1.67 m ahead.
        EXPECT_NEAR(preview->transform().position().z, 1.67f, 0.1f) << c.what;
        if (c.obstacle) {
            auto* crate = engine::NewGameObject("Crate");
            crate->layer = engine::LayerMask::NameToLayer(c.layer);
            // The crate is 0.5 m wide, so across x it covers 0.15 to 0.65 m from the preview's
            // centre. The checked box reaches 0.475 m (95 % of 0.5), so the two overlap by about
            // 0.33 m.
            crate->transform().SetPosition(preview->transform().position() + engine::Vec3(0.4f, 0.5f, 0));
            auto& box = crate->AddComponent<engine::BoxCollider>();
            box.size = engine::Vec3(0.5f);
            box.isTrigger = c.trigger;
        }
        // Lets the preview test its spot again now that the crate is there.
        w.f.h.Step(2);
        EXPECT_EQ(preview->isValid, c.valid) << c.what;
        const int held = w.Held();
        w.holder->TryPlaceItem();
        w.f.h.Step(1);
        auto placed = engine::Runtime::Current().FindObjectsOfType<TestPlaceable>();
        if (c.valid) {
            ASSERT_EQ(placed.size(), 1u) << c.what;
            EXPECT_EQ(placed[0]->placed, 1) << c.what;
            EXPECT_EQ(w.holder->currentItemDataHeld, nullptr) << c.what;
            EXPECT_EQ(w.finishes, 1) << c.what;
            EXPECT_EQ(w.EventCount("Placed_SideIncomeObject"), 1u) << c.what;
        } else {
            // A refused placement changes nothing: no object appears, and the item stays in hand
            // for another try.
            EXPECT_TRUE(placed.empty()) << c.what;
            EXPECT_EQ(w.holder->currentItemDataHeld, w.stall) << c.what << ": still holding";
        }
        EXPECT_EQ(w.Held(), held) << c.what << ": placing gives nothing back";
    }
}

TEST(Holder, AimingAtTheSkyHidesThePreview) {
    HolderWorld w;
    ASSERT_TRUE(w.Hold());
    // Positive pitch looks down and negative looks up, so the view no longer meets the ground.
    w.player->FPController->NormalizeRotation(-60.0f);
    w.f.h.RunSeconds(1.1f);
    EXPECT_FALSE(w.holder->placementPreview->gameObject().activeSelf());
}

TEST(Holder, SnapAndFreeTurns) {
    HolderWorld w;
    ASSERT_TRUE(w.Hold());
    w.f.h.Step(2);
    // A free turn moves 10 degrees, and the result wraps: 0 - 10 reads as 350.
    w.holder->RotateVirtualInput(-1, false);
    EXPECT_NEAR(w.holder->placementPreview->Angle(), 350.0f, 1e-3f);
    // 350 + 90 = 440, whose nearest multiple of 90 is 450, which wraps to 90.
    w.holder->RotateVirtualInput(1, true);  // 350 + 90 -> nearest quarter: 90
    EXPECT_NEAR(w.holder->placementPreview->Angle(), 90.0f, 1e-3f);
    // Angle gives the target at once, while the transform takes a moment to turn to it.
    w.f.h.RunSeconds(0.3f);
    EXPECT_NEAR(w.holder->placementPreview->transform().eulerAngles().y, 90.0f, 0.1f);
}

TEST(Holder, EveryWayOfLettingGoReturnsTheUnitOnce) {
    struct Case {
        const char* what;
        std::function<void(HolderWorld&)> letGo;
    };
    const Case cases[] = {
        {"cancel", [](HolderWorld& w) { w.holder->CancelPlacingItem(); }},
        {"leaving the area",
         [](HolderWorld& w) {
             std::vector<bool> areas;
             w.holder->OnPlacingAreaSideIncome.Add([&](bool in) { areas.push_back(in); });
             w.holder->OnExitSideIncomeArea();
             EXPECT_EQ(areas, std::vector<bool>{false});
         }},
        {"the holder is disabled", [](HolderWorld& w) { w.holder->SetEnabled(false); }},
        {"the holder is destroyed", [](HolderWorld& w) { engine::Destroy(w.player->Rig()); }},
        {"a scene change starts",
         [](HolderWorld& w) {
             auto& t = engine::NewGameObject("Transition")->AddComponent<TransitionUI>();
             // The flag is all that marks the change here, so the holder needs a frame to notice
             // it.
             t.LoadingMap = true;
             w.f.h.Step(1);
         }},
    };
    for (const Case& c : cases) {
        HolderWorld w;
        ASSERT_TRUE(w.Hold()) << c.what;
        EXPECT_EQ(w.Held(), 0) << c.what;
        c.letGo(w);
        w.f.h.Step(1);
        EXPECT_EQ(w.Held(), 1) << c.what;
        EXPECT_EQ(engine::Runtime::Current().FindObjectOfType<PlacementPreview>(), nullptr) << c.what;
        // In one case the holder is already destroyed, so the pointer is dropped before more
        // frames run.
        w.holder = nullptr;
        w.f.h.Step(2);
        // Checked again after more frames, so that a second path, such as a disable following a
        // cancel, cannot return the unit twice.
        EXPECT_EQ(w.Held(), 1) << c.what << ": exactly one";
    }
}

}  // namespace
}  // namespace griya::test
