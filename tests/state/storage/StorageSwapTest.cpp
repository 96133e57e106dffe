// Swapping a scene object's item through the storage: the picked unit leaves first, and only
// a take that succeeded gives the replaced unit back and applies the pick.
#include <gtest/gtest.h>

#include "state/storage/StorageSwap.h"
#include "tests/state/storage/StorageFixture.h"

namespace griya::test {
namespace {

// Each case stores Biru:1 in slot 0 and Merah:1 in slot 1, with Merah also serving as the item in
// use. A failed take must leave both slots as they were and never call the apply callback.
TEST(StorageSwap, GivesBackAndAppliesOnlyAfterTheTakeSucceeded) {
    struct Case {
        const char* what;
        bool bySlot;
        std::string key;
        int slot;
        bool withReplaced;
        std::vector<std::string> after;
        bool applied;
    };
    // By key with a replaced unit, Biru leaves slot 0 empty and the returned Merah joins its
    // stack, 1 + 1 = 2. With nothing in use, Merah stays at 1.
    const Case cases[] = {
        {"by key", false, "Biru", 0, true, {"-", "Merah:2"}, true},
        {"by key, nothing in use", false, "Biru", 0, false, {"-", "Merah:1"}, true},
        {"by key, none stored", false, "Hijau", 0, true, {"Biru:1", "Merah:1"}, false},
        {"by slot", true, "", 0, true, {"-", "Merah:2"}, true},
        {"by a slot past the end", true, "", 5, true, {"Biru:1", "Merah:1"}, false},
    };
    for (const Case& c : cases) {
        StorageFixture s;
        const InventoryItem& merah = s.catalogue.Add(MakeItem("Merah", 10));
        const InventoryItem& biru = s.catalogue.Add(MakeItem("Biru", 10));
        // Known to the catalogue but never stored, so that case fails for lack of stock and not
        // for an unknown key.
        s.catalogue.Add(MakeItem("Hijau", 10));
        s.Storage();
        Inventory::Add(biru, 1, nullptr);
        Inventory::Add(merah, 1, nullptr);
        bool applied = false;
        // Null stands for nothing in use: the pick is still applied, and nothing is given back.
        const InventoryItem* replaced = c.withReplaced ? &merah : nullptr;
        if (c.bySlot) StorageSwap::SwapSlot(c.slot, replaced, [&] { applied = true; });
        else StorageSwap::Swap(c.key, replaced, [&] { applied = true; });
        EXPECT_EQ(s.Slots(), c.after) << c.what;
        EXPECT_EQ(applied, c.applied) << c.what;
    }
}

}  // namespace
}  // namespace griya::test
