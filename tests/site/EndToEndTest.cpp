// A new game played headless: furniture bought in the store and placed through the room
// menu, the room's price, a stay of three days with a tenant stand-in, the exact money after
// the payout, then a restart from what was saved: the site, the storage and the money are as
// they were.
#include <gtest/gtest.h>

#include "site/kost/KamarKostFurnitureController.h"
#include "state/items/ItemReference.h"
#include "state/storage/Inventory.h"
#include "tests/site/SiteFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;

int SlotOf(const std::string& key) {
    const auto& items = Inventory::Main()->Items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Key == key && items[i].Count > 0) return static_cast<int>(i);
    return -1;
}

void Place(SiteGame& g, const std::string& slotButton, const std::string& key) {
    ASSERT_TRUE(ClickPath("Canvas/KostMenu/Panel/Slots/" + slotButton));
    g.f.h.Step(1);
    ASSERT_TRUE(ClickPath("Canvas/Storage/Panel/Grid/Slot_" + std::to_string(SlotOf(key))));
    g.f.h.Step(1);
}

TEST(SiteEndToEnd, NewGameFurnishRentPayoutRestart) {
    std::map<std::string, std::string> saved;
    {
        SiteGame g;
        g.BuildGameScene();
        g.f.h.RunSeconds(2.6f);
        ASSERT_EQ(g.MoneyBalance(), 750000) << "a new game's money";

        bool bought = false;
        FindItemDefinition("Bed_Kayu")->Purchase(ItemCurrencyUsage::Money, [&] { bought = true; }, nullptr);
        ASSERT_TRUE(bought);
        FindItemDefinition("Carpet_Tikar")->Purchase(ItemCurrencyUsage::Money, nullptr, nullptr);
        ASSERT_EQ(g.MoneyBalance(), 750000 - 150000 - 25000);

        ASSERT_TRUE(ClickPath("Canvas/SiteHud/A"));
        g.f.h.Step(1);
        ASSERT_TRUE(ClickPath("Canvas/KavlingMenu/Panel/Grid/Slot0"));
        g.f.h.Step(1);
        Place(g, "Bed", "Bed_Kayu");
        Place(g, "Carpet", "Carpet_Tikar");
        ASSERT_TRUE(ClickPath("Canvas/KostMenu/Panel/Close"));
        g.f.h.Step(1);

        KamarKost& a1 = g.Room("A1");
        EXPECT_EQ(a1.DailyRentPriceWithoutRating(), 14466);
        EXPECT_EQ(KostRating::Rating, 1) << "computed 2.5 s after the start";
        EXPECT_EQ(a1.DailyRentPrice(), 7233);

        // A short day (6 s) keeps the run small; the stay counts game days whatever their length.
        KostClock::HourlySpeed = [] { return 0.25f; };
        TenantStandIn& tenant = g.MakeTenant("Budi");
        ASSERT_TRUE(a1.StartRent({&tenant}, 3.0f));
        EXPECT_EQ(a1.CurrentRentPrice(), 21699);
        g.f.h.RunSeconds(17.5f, 0.05f);
        EXPECT_TRUE(a1.Occupied) << "not before 3 days of 6 s";
        ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return !a1.Occupied; }, 2.0f, 0.05f));
        EXPECT_EQ(g.MoneyBalance(), 575000 + 21699);
        EXPECT_EQ(g.data->TotalIncome, 21699u);
        EXPECT_EQ(tenant.exits, 1);
        saved = g.Saved();
    }
    SiteGame g(saved);
    g.BuildGameScene();
    EXPECT_EQ(g.siteSaves, 0) << "starting saves nothing";
    EXPECT_EQ(g.MoneyBalance(), 596699);
    EXPECT_EQ(g.data->TotalIncome, 21699u);
    KamarKost& a1 = g.Room("A1");
    EXPECT_FALSE(a1.Occupied);
    const KostFurnitureInfo& f = a1.FurnitureController->FurnitureInfo;
    EXPECT_EQ(f.Bed, FindItemDefinition("Bed_Kayu"));
    EXPECT_EQ(f.Carpet, FindItemDefinition("Carpet_Tikar"));
    EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Default"), 1) << "the replaced bed waits in the storage";
    EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Kayu"), 0);
    EXPECT_EQ(a1.DailyRentPriceWithoutRating(), 14466);
}

}  // namespace
}  // namespace griya::test
