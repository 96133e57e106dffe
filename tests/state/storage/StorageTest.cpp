// The storage: adding and taking, its events and saves, the slot limit, saved slots whose
// item has left the catalogue, and sale values.
#include <gtest/gtest.h>

#include "tests/state/storage/StorageFixture.h"

namespace griya::test {
namespace {

using Slot = Solvane::Data::StorageItemInfo;
using Reason = Inventory::TakeFailureReason;

// Three items cover the rules: A and B share a tag written in different case, A alone has a second
// tag, and One stacks to 1, so each unit of it needs its own slot.
class StorageTest : public ::testing::Test {
protected:
    StorageTest() {
        a = &s.catalogue.Add(MakeItem("A", 100, 20, "Furniture, Bed"));
        b = &s.catalogue.Add(MakeItem("B", 50, 20, "furniture"));
        one = &s.catalogue.Add(MakeItem("One", 10, 1));
    }
    // Call this before Storage(), which builds the storage over the record as it stands then.
    void Saved(std::vector<Slot> slots) { s.data->Items = std::move(slots); }

    StorageFixture s;
    const InventoryItem* a = nullptr;
    const InventoryItem* b = nullptr;
    const InventoryItem* one = nullptr;
};

// In the first case 45 units meet A:15. Five top up slot 0 to 20, twenty go into the empty slot 1,
// B is passed over, and the last twenty open a new slot at the end.
TEST_F(StorageTest, AddTopsUpThenReusesEmptySlotsThenGrows) {
    struct Case {
        std::vector<Slot> saved;
        int count;
        std::vector<std::string> after;
    };
    // The last case adds 0 units: it still succeeds, saves and reports a change once, with the
    // slots left as they were.
    const std::vector<Case> cases = {
        {{{nullptr, "A", "", 15}, {nullptr, "", "", 0}, {nullptr, "B", "", 5}}, 45, {"A:20", "A:20", "B:5", "A:20"}},
        {{}, 20, {"A:20"}},
        {{}, 21, {"A:20", "A:1"}},
        {{{nullptr, "A", "", 20}}, 1, {"A:20", "A:1"}},
        {{{nullptr, "B", "", 3}, {nullptr, "A", "", 19}}, 0, {"B:3", "A:19"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        StorageFixture fresh;
        fresh.data->Items = cases[i].saved;
        const InventoryItem& item = fresh.catalogue.Add(MakeItem("A", 100));
        fresh.catalogue.Add(MakeItem("B", 50));
        fresh.Storage();
        bool ok = false;
        Inventory::Add(item, cases[i].count, [&] { ok = true; });
        EXPECT_TRUE(ok) << "case " << i;
        EXPECT_EQ(fresh.Slots(), cases[i].after) << "case " << i;
        EXPECT_EQ(fresh.inventorySaves, 1) << "case " << i;
        EXPECT_EQ(fresh.changes, 1) << "case " << i;
        // The record holds what the storage holds.
        ASSERT_EQ(fresh.data->Items.size(), cases[i].after.size()) << "case " << i;
    }
}

// Events carry the totals after the add, not the amount added: A has 2 + 3 = 5, the shared tag
// also counts the four B and gives 9, and the bed tag gives 5. Tags are reported in lower case,
// however the item spells them.
TEST_F(StorageTest, AddReportsNewTotalsPerKeyAndTagThenSavesOnce) {
    Saved({{nullptr, "A", "", 2}, {nullptr, "B", "", 4}});
    s.Storage();
    // Both callbacks draw from one counter, so the smaller number is the one that ran first.
    int order = 0, successAt = -1, saveAt = -1;
    s.data->OnDataSaved([&] { saveAt = order++; });
    Inventory::Add(*a, 3, [&] {
        successAt = order++;
        EXPECT_TRUE(s.events.empty()) << "events come after the success callback";
    });
    EXPECT_EQ(s.events,
              (std::vector<std::string>{"PlayerHas_A_5", "PlayerHasTag_furniture_9", "PlayerHasTag_bed_5"}));
    EXPECT_LT(successAt, saveAt);
    EXPECT_EQ(s.inventorySaves, 1);
    EXPECT_EQ(s.changes, 1);
}

// The inner add runs to its end inside the outer one's callback. The outer add must already have
// finished its slots by then, and must save the current list afterwards, or B's two slots would
// vanish from the record.
TEST_F(StorageTest, AddFromInsideTheSuccessCallbackIsItsOwnOperation) {
    s.Storage();
    bool inner = false;
    Inventory::Add(*a, 25, [&] { Inventory::Add(*b, 30, [&] { inner = true; }); });
    EXPECT_TRUE(inner);
    // With stacks of 20, 25 units of A split into 20 and 5, and 30 units of B into 20 and 10.
    EXPECT_EQ(s.Slots(), (std::vector<std::string>{"A:20", "A:5", "B:20", "B:10"}));
    EXPECT_EQ(s.inventorySaves, 2);
    EXPECT_EQ(s.changes, 2);
    EXPECT_EQ(s.data->Items.size(), 4u) << "the outer add must not write back an older list";
    EXPECT_EQ(s.events.front(), "PlayerHas_B_30") << "the inner add reports first";
}

// One free slot holds 20 units of A. Asking for 21 must therefore store none of them, rather than
// 20 with one left over.
TEST_F(StorageTest, AnAddThatDoesNotFitAddsNothingAtAll) {
    struct Case {
        int freeSlots;   // of the 1000, the rest full of "One"
        int count;       // units of A (stack 20)
        bool fits;
    };
    for (const Case& c : std::vector<Case>{{0, 1, false}, {1, 20, true}, {1, 21, false}, {2, 40, true}}) {
        StorageFixture fresh;
        const InventoryItem& item = fresh.catalogue.Add(MakeItem("A", 100));
        fresh.catalogue.Add(MakeItem("One", 10, 1));
        // Fills all but the free slots with stacks that are already full, so A can go only into
        // the free ones.
        std::vector<Slot> saved(Inventory::MAX_SLOT_COUNT - c.freeSlots, Slot{nullptr, "One", "", 1});
        fresh.data->Items = saved;
        fresh.Storage();
        bool ok = false;
        Inventory::Add(item, c.count, [&] { ok = true; });
        EXPECT_EQ(ok, c.fits) << c.freeSlots << " free, " << c.count << " units";
        EXPECT_EQ(fresh.inv->GetItemCountID("A"), c.fits ? c.count : 0);
        EXPECT_EQ(fresh.events.empty(), !c.fits);
        EXPECT_EQ(fresh.inventorySaves, c.fits ? 1 : 0);
        EXPECT_LE(fresh.inv->Items.size(), static_cast<size_t>(Inventory::MAX_SLOT_COUNT));
    }
}

// The cases run in order on one storage, so each starts from what the one before left. Taking 3 of
// A empties both of its slots, 2 + 1, and they stay in place as gaps, so B keeps its index.
TEST_F(StorageTest, TakeByKeyIsAllOrNothing) {
    Saved({{nullptr, "A", "", 2}, {nullptr, "B", "", 5}, {nullptr, "A", "", 1}});
    s.Storage();
    struct Case {
        std::string key;
        int count;
        bool ok;
        Reason reason;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"A", 5, false, Reason::NotEnough, {"A:2", "B:5", "A:1"}},
        {"Missing", 1, false, Reason::NoItem, {"A:2", "B:5", "A:1"}},
        {"A", 3, true, Reason::NoItem, {"-", "B:5", "-"}},
        {"B", 2, true, Reason::NoItem, {"-", "B:3", "-"}},
    };
    for (const auto& c : cases) {
        // Clears the counters for each case, so the save count below belongs to one take alone.
        s.ResetCounts();
        bool ok = false;
        int taken = -1;
        Reason reason{};
        Inventory::Take(c.key, c.count, [&](const InventoryItem* item, int n) {
            ok = true;
            taken = n;
            EXPECT_EQ(item->Key, c.key);
        }, [&](Reason r) { reason = r; });
        EXPECT_EQ(ok, c.ok) << c.key << " x" << c.count;
        // On success the failure reason in the table is only a filler, so it is compared for
        // refused takes alone.
        if (c.ok) {
            EXPECT_EQ(taken, c.count);
        } else {
            EXPECT_EQ(reason, c.reason);
        }
        EXPECT_EQ(s.Slots(), c.after) << c.key << " x" << c.count;
        EXPECT_EQ(s.inventorySaves, 1) << "a take that got past the checks saves, done or not";
        EXPECT_TRUE(s.events.empty()) << "takes report no events";
    }
}

// A bad index or an empty slot is turned away before anything is saved. Asking slot 0 for 4 of its
// 3 units gets further, so it still saves once although nothing is taken.
TEST_F(StorageTest, TakeFromASlot) {
    Saved({{nullptr, "A", "", 3}, {nullptr, "", "", 0}, {nullptr, "B", "", 1}, {nullptr, "B", "", 1},
           {nullptr, "B", "", 1}});
    s.Storage();
    struct Case {
        int index, count;
        bool ok;
        Reason reason;
        int saves;
    };
    for (const Case& c : std::vector<Case>{{7, 1, false, Reason::IndexOutOfRange, 0},
                                           {1, 1, false, Reason::NoItem, 0},
                                           {0, 4, false, Reason::NotEnough, 1},
                                           {0, 3, true, Reason::NoItem, 1}}) {
        s.ResetCounts();
        bool ok = false;
        Reason reason{};
        Inventory::Take(c.index, c.count, [&](const InventoryItem*, int) { ok = true; }, [&](Reason r) { reason = r; });
        EXPECT_EQ(ok, c.ok) << "slot " << c.index;
        if (!c.ok) {
            EXPECT_EQ(reason, c.reason) << "slot " << c.index;
        }
        EXPECT_EQ(s.inventorySaves, c.saves) << "slot " << c.index;
    }
    // The emptied slot 0 stays as a gap, and the B units are not merged into one stack.
    EXPECT_EQ(s.Slots(), (std::vector<std::string>{"-", "-", "B:1", "B:1", "B:1"}));
}

// Five units are gathered in slot order: one B, two A, then two of the four B in the last slot.
// The result is grouped by item in order of first appearance, so B comes first with 1 + 2 = 3. The
// tag matches whatever its case.
TEST_F(StorageTest, TakeByTagGathersAcrossItemsInSlotOrder) {
    Saved({{nullptr, "B", "", 1}, {nullptr, "A", "", 2}, {nullptr, "B", "", 4}});
    s.Storage();
    Inventory::ItemGroup group;
    Inventory::TakeByTag("FURNITURE", 5, [&](Inventory::ItemGroup g) { group = std::move(g); }, nullptr);
    ASSERT_EQ(group.Items.size(), 2u);
    EXPECT_EQ(group.Items[0].Item->Key, "B");
    EXPECT_EQ(group.Items[0].Count, 3);
    EXPECT_EQ(group.Items[1].Item->Key, "A");
    EXPECT_EQ(group.Items[1].Count, 2);
    EXPECT_EQ(s.Slots(), (std::vector<std::string>{"-", "-", "B:2"}));

    Reason reason{};
    // Two units with this tag remain, so asking for three is NotEnough. The bed tag belonged to A
    // alone, which is used up, so that take reports NoItem instead.
    Inventory::TakeByTag("furniture", 3, nullptr, [&](Reason r) { reason = r; });
    EXPECT_EQ(reason, Reason::NotEnough);
    EXPECT_EQ(s.inv->GetItemCountTag("furniture"), 2);
    Inventory::TakeByTag("bed", 1, nullptr, [&](Reason r) { reason = r; });
    EXPECT_EQ(reason, Reason::NoItem);
}

// An unknown item's slots count as absent in queries, yet keep their key, count and data in the
// record through later saves, so nothing the player owned is lost.
TEST_F(StorageTest, SavedSlotOfAnItemNoLongerInTheCatalogueIsKeptAsSaved) {
    Saved({{nullptr, "Gone", "x", 4}, {nullptr, "A", "", 2}, {nullptr, "Gone", "", 1}});
    s.Storage();
    EXPECT_EQ(s.f.h.LogCount("'Gone'"), 1u) << "logged once";
    EXPECT_EQ(s.inv->GetItemCountID("Gone"), 0);
    EXPECT_FALSE(s.inv->HasItemID("Gone"));
    // Eighteen units top up A from 2 to 20, and the other two need a fourth slot, since the
    // unknown item's slots can't be used.
    Inventory::Add(*a, 20, [] {});
    Inventory::Take("A", 2);
    ASSERT_EQ(s.data->Items.size(), 4u);
    EXPECT_EQ(s.data->Items[0].Key, "Gone");
    EXPECT_EQ(s.data->Items[0].Count, 4);
    EXPECT_EQ(s.data->Items[0].Data, "x");
    EXPECT_EQ(s.data->Items[2].Key, "Gone") << "never reused by an add";
    EXPECT_THROW((void)s.inv->Ref("Gone"), std::out_of_range);
}

// The total is halved and rounded up once: 5 x 3 = 15 gives 8. A diamond counts as 60000 money, so
// 2 diamonds sell for 60000.
TEST(SaleValue, HalfTheUnitValueRoundedUpIn64Bits) {
    struct Case {
        ItemCurrencyUsage currency;
        int money, diamonds, count;
        int64_t value;
    };
    // The large cases exceed 32 bits: 40000 diamonds x 60000 x 20 units halve to 24000000000, and
    // 2147483647 x 3 = 6442450941 gives 3221225471. The in-app item is valued by its diamond
    // price: 60000 x 3 / 2 = 90000.
    for (const Case& c : std::vector<Case>{{ItemCurrencyUsage::Money, 5, 0, 3, 8},
                                           {ItemCurrencyUsage::Diamond, 0, 2, 1, 60000},
                                           {ItemCurrencyUsage::Money, 150000, 0, 20, 1500000},
                                           {ItemCurrencyUsage::Diamond, 0, 40000, 20, 24000000000LL},
                                           {ItemCurrencyUsage::InAppPurchase, 0, 1, 3, 90000},
                                           {ItemCurrencyUsage::Money, 2147483647, 0, 3, 3221225471LL}}) {
        InventoryItem item = MakeItem("X", c.money);
        item.CurrencyUsage = c.currency;
        item.DiamondPrice = c.diamonds;
        EXPECT_EQ(Inventory::SaleValue(item, c.count), c.value) << c.money << "/" << c.diamonds << " x" << c.count;
    }
}

}  // namespace
}  // namespace griya::test
