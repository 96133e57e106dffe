// Selling from the storage as an action: the slot must still hold the item and the count the
// dialog showed; a sale takes the units and pays their sale value in one transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/actions/Actions.h"
#include "state/storage/StorageActions.h"
#include "tests/state/storage/StorageFixture.h"

namespace griya::test {
namespace {

// Each case gets its own game with Biru:3 in slot 0 and Segel:1 in slot 1, then tries one sale. A
// refused sale must leave slots, money, store and listeners untouched, and must say why.
TEST(SellItem, SellsWhatTheSlotHoldsForItsSaleValueInOneTransaction) {
    struct Case {
        const char* what;
        int slot;
        std::string key;
        int count;
        // True sends the action through its encoded text, false runs the object directly; both
        // routes have to reach the same result.
        bool byText;
        bool sells;
        std::vector<std::string> after;
        const char* refusal;  // the refusal's text, for a refused sale
    };
    const Case cases[] = {
        {"the whole slot", 0, "Biru", 3, false, true, {"-", "Segel:1"}, ""},
        {"part of the slot", 0, "Biru", 2, false, true, {"Biru:1", "Segel:1"}, ""},
        {"from its text", 0, "Biru", 3, true, true, {"-", "Segel:1"}, ""},
        {"more than the slot holds", 0, "Biru", 4, false, false, {"Biru:3", "Segel:1"}, "Gagal menjual 4Biru Name"},
        {"nothing", 0, "Biru", 0, false, false, {"Biru:3", "Segel:1"}, "Gagal menjual 0Biru Name"},
        {"the slot holds another item", 1, "Biru", 1, false, false, {"Biru:3", "Segel:1"}, "Gagal menjual 1Biru Name"},
        {"an item that is not for sale",
         1,
         "Segel",
         1,
         true,
         false,
         {"Biru:3", "Segel:1"},
         "Gagal menjual 1Segel Name"},
        {"a slot past the end", 7, "Biru", 1, true, false, {"Biru:3", "Segel:1"}, "Gagal menjual 1Biru Name"},
    };
    for (const Case& c : cases) {
        StorageFixture s;
        const InventoryItem& biru = s.catalogue.Add(MakeItem("Biru", 1001));
        InventoryItem segel = MakeItem("Segel", 500);
        // Segel is marked before it enters the catalogue, so its refusal comes from this flag and
        // not from the slot or the count, which both match.
        segel.Sellable = false;
        const InventoryItem& kept = s.catalogue.Add(segel);
        s.Storage();
        Inventory::Add(biru, 3, nullptr);
        Inventory::Add(kept, 1, nullptr);
        s.currency->Money = 10000;
        int walletEvents = 0;
        // The listeners are added after the storage is filled and the money set, so they count
        // only what the sale causes.
        Money::OnChanged([&](int64_t) { ++walletEvents; });
        int reported = 0;
        griya::state::OnActionExecuted.Add([&](const griya::state::PlayerAction&) { ++reported; });
        // Filling the storage may already have written to the store; only transactions past this
        // mark belong to the sale.
        const size_t before = s.f.store->Transactions().size();

        SellItem sale;
        sale.Slot = c.slot;
        sale.Key = c.key;
        sale.Count = c.count;
        bool sold = false;
        std::string refusal;
        if (c.byText) {
            const engine::Status st = griya::state::RunEncoded(griya::state::Encode(sale));
            sold = st.ok();
            refusal = st.message();
        } else {
            // The query is taken before the run, because a successful sale changes the very slot
            // it judges.
            const griya::state::ActionQuery q = sale.Query();
            refusal = q.text();
            sold = griya::state::Run(sale);
        }
        EXPECT_EQ(sold, c.sells) << c.what;
        EXPECT_EQ(s.Slots(), c.after) << c.what;
        const size_t stored = s.f.store->Transactions().size() - before;
        // Rounding is done once, on the total: 3 units make 3003, and (3003 + 1) / 2 = 1502, so
        // the money becomes 11502. Rounding each unit up to 501 would pay 1503. Two units make
        // 2002 and pay 1001.
        if (c.sells) {
            // 1001 a unit: the sale value is half the whole, rounded up.
            EXPECT_EQ(s.currency->Money, 10000 + (1001 * c.count + 1) / 2) << c.what;
            ASSERT_EQ(stored, 1u) << c.what;
            // A sorted copy is compared, since the order of the records within the transaction
            // does not matter, only that both are in it and nothing else is.
            auto keys = s.f.store->Transactions()[before];
            std::sort(keys.begin(), keys.end());
            EXPECT_EQ(keys, (std::vector<std::string>{"Currency", "Inventory"})) << c.what;
            EXPECT_EQ(walletEvents, 1) << c.what;
            EXPECT_EQ(reported, 1) << c.what;
        } else {
            EXPECT_EQ(s.currency->Money, 10000) << c.what;
            EXPECT_EQ(stored, 0u) << c.what;
            EXPECT_EQ(walletEvents, 0) << c.what;
            EXPECT_EQ(reported, 0) << c.what;
            // The text route puts the action's name in front of the refusal; the direct query
            // gives the bare text.
            const std::string says = c.byText ? std::string("SellItem: ") + c.refusal : c.refusal;
            EXPECT_EQ(refusal, says) << c.what;
        }
    }
}

}  // namespace
}  // namespace griya::test
