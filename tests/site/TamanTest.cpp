// The garden beside plot A: built once for money through its popup, then planted slot by slot
// from the storage; what is planted is saved and planted again on the next run.
#include <gtest/gtest.h>

#include "core/core/InGameCurrencyExtension.h"
#include "site/garden/Taman.h"
#include "site/garden/TamanMenu.h"
#include "tests/site/OutdoorFixture.h"

namespace griya::test {
namespace {

using engine::ui::IsShownPath;
using engine::ui::TextAtPath;

// No trailing slash here, unlike the menu path: the string also names the garden object itself
// when it is looked up by type.
const std::string kGarden = "Upkeep/Taman_1";
const std::string kMenu = "Canvas/TamanMenu/Panel/";

// The inherited constructors let a garden start either fresh or from the records saved by an
// earlier run.
struct Garden : OutdoorScene {
    using OutdoorScene::OutdoorScene;
    Taman& taman() { return At<Taman>(kGarden); }
    // A place counts as planted only if it exists, is active and has at least one child, so a
    // visible but empty place gives false.
    bool Planted(const std::string& place) {
        engine::GameObject* go = engine::ui::UiPath::Find(kGarden + "/" + place);
        return go && go->activeSelf() && go->transform().childCount() > 0;
    }
    // Returns nothing because the fatal assertions inside need a void function; a failure ends
    // this helper, not the test that called it. After a refusal the popup is left open, so the
    // caller can read its texts.
    void Build(int64_t money) {
        g.SetMoney(money);
        taman().Interact();
        g.f.h.Step(1);
        ASSERT_TRUE(Click(kTextPopupWindow + "Confirm"));
        if (taman().Unlocked()) {
            ASSERT_TRUE(Click(kTextPopupWindow + "Confirm"));  // "Ok"
        }
    }
};

TEST(Garden, BuildingWithExactlyThePriceLeavesNothingAndPlantsTheDefaultFlower) {
    Garden s;
    Taman& t = s.taman();
    EXPECT_EQ(t.InteractLabel(), "Dekor");
    EXPECT_FALSE(t.Unlocked());
    EXPECT_FALSE(IsShownPath(kGarden + "/Bunga1")) << "an unbuilt garden shows no places";
    // The exact price is the edge case: it must be accepted and leave 0.
    s.g.SetMoney(t.UnlockPrice);
    t.Interact();
    s.g.f.h.Step(1);
    EXPECT_EQ(TextAtPath(kTextPopupWindow + "Title"), "Bangun");
    EXPECT_EQ(TextAtPath(kTextPopupWindow + "Info"),
              "Bangun taman di area ini seharga " +
                  Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(t.UnlockPrice) + "?");
    // Reset after the question is open and before it is confirmed, so the save counted below
    // belongs to the purchase alone.
    s.g.ResetCounts();
    ASSERT_TRUE(s.Click(kTextPopupWindow + "Confirm"));
    EXPECT_EQ(TextAtPath(kTextPopupWindow + "Info"), "Berhasil membangun area taman baru!");
    EXPECT_EQ(s.g.MoneyBalance(), 0);
    EXPECT_TRUE(t.Unlocked());
    ASSERT_EQ(s.g.data->Taman.size(), 1u);
    EXPECT_EQ(s.g.data->Taman[0].Key, "Taman_1");
    // The addresses are compared, not the contents: planting writes through this pointer, and that
    // is how it ends up in the site record.
    EXPECT_EQ(t.Data, &s.g.data->Taman[0]) << "the garden works on the site record's copy";
    EXPECT_EQ(s.g.siteSaves, 1);
    // The single default flower fills all three flower places, while places of the kinds with
    // nothing planted stay hidden.
    for (const char* p : {"Bunga1", "Bunga2", "Bunga3"}) EXPECT_TRUE(s.Planted(p)) << p;
    for (const char* p : {"Pohon1", "AirMancur1", "Semak1", "Bangku1", "Ayunan1", "TongSampah1"})
        EXPECT_FALSE(IsShownPath(kGarden + "/" + p)) << p;

    // Called directly, without popup or money, to show that the garden itself ignores a second
    // build.
    t.Unlock();
    EXPECT_EQ(s.g.data->Taman.size(), 1u) << "building twice changes nothing";
    t.Interact();
    EXPECT_TRUE(IsShownPath(kMenu)) << "a built garden opens its menu";
}

TEST(Garden, TooLittleMoneyBuildsNothing) {
    Garden s;
    s.Build(s.taman().UnlockPrice - 1);
    EXPECT_EQ(TextAtPath(kTextPopupWindow + "Title"), "Pembangunan Gagal");
    EXPECT_EQ(TextAtPath(kTextPopupWindow + "Info"), "Gagal membangun area taman, uangmu tidak cukup");
    EXPECT_FALSE(s.taman().Unlocked());
    EXPECT_TRUE(s.g.data->Taman.empty());
    EXPECT_EQ(s.g.MoneyBalance(), s.taman().UnlockPrice - 1);
}

TEST(Garden, SlotsArePlantedFromTheStorageSavedAndPlantedAgainNextRun) {
    // Declared outside the block so that the records outlive the first garden, which is gone
    // before the second is built from them.
    Records saved;
    {
        Garden s;
        s.Build(5000000);
        // Two trees, because the first pick uses one up and the second pick needs another to
        // choose.
        s.Give("Taman_Tree_Mangga", 2);
        s.Give("Taman_Flower_Mawar");
        s.taman().Interact();
        ASSERT_TRUE(IsShownPath(kMenu));
        EXPECT_EQ(s.At<engine::ui::Image>(kMenu + "Slots/TreeSlot/Icon").sprite, "Icon_Slot_Tree");
        s.g.ResetCounts();
        ASSERT_TRUE(s.Click(kMenu + "Slots/TreeSlot"));
        ASSERT_TRUE(s.Pick("Taman_Tree_Mangga"));
        EXPECT_EQ(s.Count("Taman_Tree_Mangga"), 1);
        EXPECT_EQ(s.g.data->Taman[0].Tree, "Taman_Tree_Mangga");
        // One tree item is taken from the storage, yet both tree places are planted with it.
        EXPECT_TRUE(s.Planted("Pohon1"));
        EXPECT_TRUE(s.Planted("Pohon2"));
        EXPECT_EQ(s.At<engine::ui::Image>(kMenu + "Slots/TreeSlot/Icon").sprite, "Item_Taman_Tree_Mangga");
        EXPECT_EQ(s.g.siteSaves, 1);

        // The same item again: one taken, one given back.
        ASSERT_TRUE(s.Click(kMenu + "Slots/TreeSlot"));
        ASSERT_TRUE(s.Pick("Taman_Tree_Mangga"));
        // The count goes from 1 to 0 for the new tree and back to 1 for the old one.
        EXPECT_EQ(s.Count("Taman_Tree_Mangga"), 1);
        // The default flower goes back into the storage when roses replace it.
        ASSERT_TRUE(s.Click(kMenu + "Slots/FlowerSlot"));
        ASSERT_TRUE(s.Pick("Taman_Flower_Mawar"));
        EXPECT_EQ(s.Count("Taman_Flower_Default"), 1);
        EXPECT_EQ(s.g.data->Taman[0].Flower, "Taman_Flower_Mawar");
        ASSERT_TRUE(s.Click(kMenu + "Close"));
        saved = s.g.Saved();
    }
    Garden later(saved);
    Taman& t = later.taman();
    ASSERT_TRUE(t.Unlocked());
    ASSERT_NE(t.Tree, nullptr);
    EXPECT_EQ(t.Tree->Key, "Taman_Tree_Mangga");
    EXPECT_EQ(t.Flower->Key, "Taman_Flower_Mawar");
    EXPECT_TRUE(later.Planted("Pohon1"));
    EXPECT_FALSE(IsShownPath(kGarden + "/Ayunan1")) << "an empty slot stays hidden";
    EXPECT_EQ(later.g.siteSaves, 0) << "binding the saved garden saves nothing";
}

TEST(Garden, AGardenWithoutSwingPlacesHidesTheSwingSlot) {
    Garden s;
    s.Build(5000000);
    Taman& t = s.taman();
    t.Interact();
    EXPECT_TRUE(IsShownPath(kMenu + "Slots/SwingSlot"));
    ASSERT_TRUE(s.Click(kMenu + "Close"));
    // The places are removed while the menu is closed, and the menu is then opened again, because
    // the slots to show are settled on opening. The bench slot shows that the others stay.
    t.Swings.clear();
    t.Interact();
    EXPECT_FALSE(IsShownPath(kMenu + "Slots/SwingSlot"));
    EXPECT_TRUE(IsShownPath(kMenu + "Slots/BenchSlot"));
}

}  // namespace
}  // namespace griya::test
