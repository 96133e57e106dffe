/*
 * Drives the storage menu through the real gameplay scene, clicking UI paths and reading back what
 * is shown, the storage and the wallet. Each case builds its own scene, fills the storage by
 * purchases or direct adds, opens the grid and steps the game before looking at the result. Cells
 * are named after slot indexes, so the order in which items are added decides which cell a case
 * must click. The first case also hands its memory store to a second game, to show that the
 * records on their own carry the outcome.
 */
#include <algorithm>
// The storage menu in the gameplay scene: a purchase shows up in the grid, a sale goes
// through the two popups and pays half the price, and both survive a restart.
#include <gtest/gtest.h>

#include "core/core/InGameCurrencyExtension.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "state/data/OtherData.h"
#include "tests/state/storage/StorageFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::IsShownPath;
using engine::ui::TextAtPath;

// Common start of the cell paths; the slot's index follows as "Slot_0", "Slot_1" and so on.
const std::string kCells = "Canvas/Storage/Panel/Grid/";

TEST(StorageMenu, BuyShowSellAndFindBothAfterRestart) {
    // Held outside both blocks, so the saved records outlive the first game and can be given to
    // the second.
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        GameScene g;
        store = g.f.store;
        Inventory* inv = Inventory::Main();
        ASSERT_NE(inv, nullptr);
        const InventoryItem* bed = inv->Find("Bed_Lipat");
        const InventoryItem* fan = inv->Find("Fan_Meja");
        ASSERT_TRUE(bed && fan);
        const int64_t start = Money::Main().Balance();
        int bought = 0;
        // The order matters: the two beds take slot 0 and the single fan slot 1, which the cell
        // checks below rely on.
        bed->Purchase(ItemCurrencyUsage::Money, 2, [&] { ++bought; }, nullptr);
        fan->Purchase(ItemCurrencyUsage::Money, 1, [&] { ++bought; }, nullptr);
        // No step has run since the purchases, so this also shows that the success callbacks are
        // called before Purchase returns.
        ASSERT_EQ(bought, 2);
        EXPECT_EQ(Money::Main().Balance(), start - 2 * bed->MoneyPrice - fan->MoneyPrice);

        ASSERT_TRUE(ClickPath("Canvas/HUD/StorageButton"));
        g.f.h.Step(1);
        EXPECT_TRUE(IsShownPath("Canvas/Storage/Panel"));
        // Only two slots are filled, yet the grid is padded with empty cells up to its minimum.
        EXPECT_EQ(inv->ItemSlotList->childCount(), Inventory::MIN_CELL_COUNT) << "at least 24 cells";
        EXPECT_TRUE(IsShownPath(kCells + "Slot_0/Icon"));
        EXPECT_TRUE(IsShownPath(kCells + "Slot_0/Count"));
        EXPECT_EQ(TextAtPath(kCells + "Slot_0/Count"), "2");
        EXPECT_TRUE(IsShownPath(kCells + "Slot_1/Icon"));
        EXPECT_FALSE(IsShownPath(kCells + "Slot_1/Count")) << "a single unit shows no count";
        EXPECT_FALSE(IsShownPath(kCells + "Slot_2/Icon"));

        // Selling takes two confirmations: the item's information popup first, then a question
        // naming the count and the price. The fan's slot holds one unit, so the question is about
        // one.
        ASSERT_TRUE(ClickPath(kCells + "Slot_1"));
        g.f.h.Step(1);
        EXPECT_EQ(TextAtPath("Canvas/Popups/Popup_Icon_Button(Clone)/Window/Title"), "Informasi Item");
        ASSERT_TRUE(ClickPath("Canvas/Popups/Popup_Icon_Button(Clone)/Window/Confirm"));
        g.f.h.Step(1);
        const int64_t value = Inventory::SaleValue(*fan, 1);
        EXPECT_EQ(TextAtPath("Canvas/Popups/Popup_TextOnly_Button(Clone)/Window/Info"),
                  "Jual 1 " + fan->Name + " seharga " +
                      Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(value) + "?");
        // Marked just before the final confirmation, so the transaction at this index is the first
        // one the sale makes.
        const size_t transactionsBefore = store->Transactions().size();
        ASSERT_TRUE(ClickPath("Canvas/Popups/Popup_TextOnly_Button(Clone)/Window/Confirm"));
        g.f.h.Step(1);
        EXPECT_FALSE(IsShownPath("Canvas/Storage/Panel")) << "a sale closes the storage";
        // The storage taken and the money paid reach the store in one transaction.
        ASSERT_GT(store->Transactions().size(), transactionsBefore);
        auto saleKeys = store->Transactions()[transactionsBefore];
        std::sort(saleKeys.begin(), saleKeys.end());
        EXPECT_EQ(saleKeys, (std::vector<std::string>{"Currency", "Inventory"}));
        EXPECT_EQ(inv->GetItemCountID("Fan_Meja"), 0);
        EXPECT_EQ(Money::Main().Balance(), start - 2 * bed->MoneyPrice - fan->MoneyPrice + value);
    }
    {
        StateFixture f;
        // The old store has to be in place before Boot, because the records are loaded from it
        // then.
        GameInit::Store() = store;
        f.Boot();
        f.h.Step(1);
        auto* data = Instance::Get<Solvane::Data::InventoryData>();
        // Units are summed over all slots, so the check does not depend on how the items are
        // spread.
        int beds = 0, fans = 0;
        for (const auto& s : data->Items) {
            if (s.Key == "Bed_Lipat") beds += s.Count;
            if (s.Key == "Fan_Meja") fans += s.Count;
        }
        EXPECT_EQ(beds, 2);
        EXPECT_EQ(fans, 0);
        // This block builds no gameplay scene, so the items are looked up in the shared catalogue
        // rather than through a storage.
        const auto* bed = ItemReference::Shared().Find("Bed_Lipat");
        const auto* fan = ItemReference::Shared().Find("Fan_Meja");
        // The whole history in one sum: the opening balance of 750000, less two beds and a fan,
        // plus half the fan's price back.
        EXPECT_EQ(Instance::Get<Solvane::Data::CurrencyData>()->Money,
                  750000 - 2 * bed->MoneyPrice - fan->MoneyPrice + Inventory::SaleValue(*fan, 1));
    }
}

// The quest item goes into slot 0 and the beds into slot 1. The case opens the grid twice, first
// with a filter and then with a click callback.
TEST(StorageMenu, NotSellableItemShowsItsPanelAndAFilterHidesOthers) {
    GameScene g;
    Inventory* inv = Inventory::Main();
    const InventoryItem* quest = inv->Find("Quest_FotoLama");
    const InventoryItem* bed = inv->Find("Bed_Lipat");
    ASSERT_TRUE(quest && bed);
    quest->PurchaseImmediate([] {});
    Inventory::Add(*bed, 3, [] {});
    Inventory::Show([](const InventoryItem& i) { return i.HasTag("quest"); });
    g.f.h.Step(1);
    EXPECT_TRUE(IsShownPath(kCells + "Slot_0/Icon"));
    EXPECT_FALSE(IsShownPath(kCells + "Slot_1/Icon")) << "filtered out";
    // The click is followed by no step: an item that can't be sold shows its panel at once, in
    // place of the sale popups.
    ASSERT_TRUE(ClickPath(kCells + "Slot_0"));
    EXPECT_TRUE(IsShownPath("Canvas/Storage/Panel/ClickedItem"));
    EXPECT_EQ(TextAtPath("Canvas/Storage/Panel/ClickedItem/Name"), quest->Name);

    // A caller's click callback gets the slot instead of the dialog.
    StorageClickedItemInfo clicked;
    // This call passes no filter, so the beds in slot 1 are visible and can be clicked again.
    Inventory::Show([&](StorageClickedItemInfo info) { clicked = info; });
    g.f.h.Step(1);
    ASSERT_TRUE(ClickPath(kCells + "Slot_1"));
    // Compares addresses: the callback receives the catalogue's own entry, the same one Find
    // returned.
    EXPECT_EQ(clicked.Item, bed);
    EXPECT_EQ(clicked.Count, 3);
    EXPECT_EQ(clicked.SlotIndex, 1);

    bool closed = false;
    Inventory::OnClosedAction([&] { closed = true; });
    ASSERT_TRUE(ClickPath("Canvas/Storage/Panel/Close"));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(inv->Active);
}

// With a stack of 1, thirty units need thirty slots, which is more than the minimum number of
// cells, so the grid must grow to 30.
TEST(StorageMenu, TrailingEmptySlotsGoAtTheNextShowAndTheGridGrows) {
    GameScene g;
    Inventory* inv = Inventory::Main();
    const InventoryItem* one = inv->Find("Quest_KunciGudang");  // stack of 1
    ASSERT_NE(one, nullptr);
    Inventory::Add(*one, 30, [] {});
    Inventory::Show();
    g.f.h.Step(1);
    EXPECT_EQ(inv->ItemSlotList->childCount(), 30);
    // Slot 29 is the last and slot 10 lies in the middle. Both become empty, but only the last may
    // be dropped, since removing slot 10 would shift the index of every slot after it.
    Inventory::Take(29, 1);
    Inventory::Take(10, 1);
    Inventory::Show();
    g.f.h.Step(1);
    EXPECT_EQ(inv->Items.size(), 29u) << "the emptied last slot goes; the one in the middle stays";
    bool ok = false;
    Inventory::Add(*one, 1, [&] { ok = true; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(inv->Items[10].Key, one->Key) << "the middle gap is reused";
}

// A purchase that finds no room must fail before any money moves, and must tell the player so.
TEST(StorageMenu, FullStorageRefusalShowsAPopup) {
    GameScene g;
    Inventory* inv = Inventory::Main();
    const InventoryItem* key = inv->Find("Quest_KunciGudang");
    const InventoryItem* bed = inv->Find("Bed_Lipat");
    // One unit fills one slot, so this many units leave no free slot and no stack to top up.
    Inventory::Add(*key, Inventory::MAX_SLOT_COUNT, [] {});
    const int64_t before = Money::Main().Balance();
    bool ok = false, failed = false;
    bed->Purchase(ItemCurrencyUsage::Money, 1, [&] { ok = true; }, [&](InventoryItem::PurchaseError) { failed = true; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Money::Main().Balance(), before) << "nothing is charged";
    EXPECT_EQ(inv->GetItemCountID("Bed_Lipat"), 0);
    g.f.h.Step(1);
    EXPECT_EQ(TextAtPath("Canvas/Popups/Popup_TextOnly(Clone)/Window/Title"), Inventory::kFullTitle);
}

}  // namespace
}  // namespace griya::test
