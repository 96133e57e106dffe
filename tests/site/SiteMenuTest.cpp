// The plot and room menus as placed in the gameplay scene, clicked by path as a player does:
// the plot grid by floor, building a room through its price popup, the money-shortfall popup
// and its top-up, the room menu's texts, furnishing and re-skinning through the storage, the
// upgrade, and buying a plot from the HUD.
#include <gtest/gtest.h>

#include "core/core/InGameCurrencyExtension.h"
#include "core/ui/MenuManager.h"
#include "site/kost/KamarKostFurnitureController.h"
#include "site/kost/KamarKostSkinController.h"
#include "site/menus/KavlingMenu.h"
#include "site/menus/KostMenu.h"
#include "site/rating/KosRatingInteractable.h"
#include "site/rating/KosRatingMenu.h"
#include "state/data/GameEvent.h"
#include "state/items/ItemReference.h"
#include "state/storage/Inventory.h"
#include "store/menus/MarketMenu.h"
#include "tests/site/SiteFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::IsShownPath;
using engine::ui::TextAtPath;
using Solvane::Core::Extensions::InGameCurrencyExtension;

// The trailing slash lets a child's name be appended directly; the same strings also go unchanged
// to IsShownPath to ask about the panel itself.
const std::string kPlot = "Canvas/KavlingMenu/Panel/";
const std::string kRoom = "Canvas/KostMenu/Panel/";
// Building and upgrading are asked about in the icon popup; refusals, evicting a tenant and buying
// a plot use the text popup below. Using the wrong one of the two paths finds nothing, even if a
// popup with the right words is on screen.
const std::string kIconPopup = "Canvas/Popups/Popup_Icon_Button(Clone)/Window/";
const std::string kTextPopup = "Canvas/Popups/Popup_TextOnly_Button(Clone)/Window/";
const std::string kCells = "Canvas/Storage/Panel/Grid/";

struct SiteScene {
    // The counters are reset last, after the scene has settled, so the absolute save counts in the
    // tests cover only what a test itself does.
    SiteScene() {
        g.BuildGameScene();
        g.f.h.RunSeconds(2.6f);  // the saved state is applied and the first rating computed
        g.ResetCounts();
    }
    // Clicks and lets the frame run (popups close and menus refill at its end).
    ::testing::AssertionResult Click(const std::string& path) {
        // The frame runs whether or not the click succeeded, and the result of the click is what
        // comes back, so an ASSERT_TRUE around this reports the click itself.
        auto r = ClickPath(path);
        g.f.h.Step(1);
        return r;
    }
    void Give(const std::string& key, int count = 1) {
        // The key must name an existing item definition, because the lookup result is dereferenced
        // at once.
        Inventory::Add(*FindItemDefinition(key), count, nullptr);
        g.f.h.Step(1);
    }
    // Gives the first inventory position with at least one piece of the item, or -1 if there is
    // none. Entries with a count of 0 are skipped. The position is good only until the inventory
    // changes, so look it up again after each swap.
    int SlotOf(const std::string& key) const {
        const auto& items = Inventory::Main()->Items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].Key == key && items[i].Count > 0) return static_cast<int>(i);
        return -1;
    }
    int Count(const std::string& key) const { return Inventory::Main()->GetItemCountID(key); }
    // A missing object, an object without a Button and a disabled Button all read as false, so a
    // false result alone does not prove that the path exists.
    bool Interactable(const std::string& path) const {
        auto* go = engine::ui::UiPath::Find(path, nullptr);
        auto* b = go ? go->GetComponent<engine::ui::Button>() : nullptr;
        return b && b->interactable;
    }
    SiteGame g;
};

// One continuous session on plot A: the refused purchase comes first and the paid one second, so
// later balances, slots and save counts rest on the earlier steps.
TEST(SiteMenus, PlotGridByFloorBuildsTheNextRoomForItsPrice) {
    SiteScene s;
    ASSERT_TRUE(s.Click("Canvas/SiteHud/A"));
    ASSERT_TRUE(IsShownPath(kPlot));
    EXPECT_TRUE(Solvane::UI::MenuManager::Main()->HasMenuShowed());
    EXPECT_EQ(TextAtPath(kPlot + "Floor"), "Lantai 1");
    EXPECT_TRUE(IsShownPath(kPlot + "Grid/Slot0/Built"));
    EXPECT_EQ(TextAtPath(kPlot + "Grid/Slot0/Label/Address"), "A1");
    // With only A1 built, the three kinds of slot appear side by side: slot 0 is built, slot 1 is
    // the next room and offers building, and slot 2 has to wait its turn.
    EXPECT_TRUE(IsShownPath(kPlot + "Grid/Slot1/Build"));
    EXPECT_TRUE(IsShownPath(kPlot + "Grid/Slot2/Waiting"));
    EXPECT_EQ(TextAtPath(kPlot + "Grid/Slot2/Waiting/Address"), "A3");
    EXPECT_FALSE(s.Interactable(kPlot + "Grid/Slot2")) << "only the next room can be built";
    // The plot has two floors here: Lower is disabled on the first and Upper on the second.
    EXPECT_FALSE(s.Interactable(kPlot + "Lower"));
    ASSERT_TRUE(s.Click(kPlot + "Upper"));
    EXPECT_EQ(TextAtPath(kPlot + "Floor"), "Lantai 2");
    // Slot numbers start again at 0 on each floor. All four wait, because the next room to build
    // is still A2 on the floor below.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(IsShownPath(kPlot + "Grid/Slot" + std::to_string(i) + "/Waiting")) << i;
    EXPECT_FALSE(s.Interactable(kPlot + "Upper"));
    // Slot1 means A2 only while the first floor is shown, so the grid has to go back before the
    // purchase.
    ASSERT_TRUE(s.Click(kPlot + "Lower"));

    // Too little money: the build popup, then the shortfall popup whose top-up opens the store.
    s.g.SetMoney(149999);
    ASSERT_TRUE(s.Click(kPlot + "Grid/Slot1"));
    EXPECT_EQ(TextAtPath(kIconPopup + "Title"), "Bangun Kosan");
    EXPECT_EQ(TextAtPath(kIconPopup + "Info"),
              "Bangun Ruangan Kosan Baru Seharga " + InGameCurrencyExtension::ToMoney(150000) + "?");
    // The balance is tested on confirming, not on opening the popup: 149999 is one short of
    // 150000, so the question appears as usual and the refusal follows it.
    ASSERT_TRUE(s.Click(kIconPopup + "Confirm"));
    EXPECT_EQ(TextAtPath(kTextPopup + "Title"), "Pembangunan Gagal");
    EXPECT_EQ(TextAtPath(kTextPopup + "Info"), "Gagal membangun ruangan, uangmu tidak cukup");
    ASSERT_TRUE(s.Click(kTextPopup + "Confirm"));  // "Topup Yuk"
    EXPECT_TRUE(Instance::Get<MarketMenu>()->Active) << "the store opens on its money panel";
    EXPECT_FALSE(IsShownPath(kPlot)) << "and the plot menu closes";
    // The refused purchase must leave no trace: same balance, room still locked, no site save.
    EXPECT_EQ(s.g.MoneyBalance(), 149999);
    EXPECT_FALSE(s.g.Room("A2").Unlocked);
    EXPECT_EQ(s.g.siteSaves, 0);
    Instance::Get<MarketMenu>()->Close();
    s.g.ResetCounts();  // closing the store saves every record

    s.g.SetMoney(150000);
    // The top-up closed the plot menu, so it has to be opened again from the HUD.
    ASSERT_TRUE(s.Click("Canvas/SiteHud/A"));
    ASSERT_TRUE(s.Click(kPlot + "Grid/Slot1"));
    ASSERT_TRUE(s.Click(kIconPopup + "Confirm"));
    // Exactly the price is enough: 150000 - 150000 leaves 0. The purchase stores the site once and
    // the money once.
    EXPECT_EQ(s.g.MoneyBalance(), 0);
    EXPECT_TRUE(s.g.Room("A2").Unlocked);
    EXPECT_EQ(s.g.siteSaves, 1);
    EXPECT_EQ(s.g.moneySaves, 1);
    EXPECT_TRUE(IsShownPath(kPlot + "Grid/Slot1/Built")) << "the grid shows the new room at once";
    EXPECT_TRUE(IsShownPath(kPlot + "Grid/Slot2/Build"));

    // A built room opens the room menu; closing it brings the plot menu back.
    ASSERT_TRUE(s.Click(kPlot + "Grid/Slot1"));
    // The click that asked for a purchase before now opens the room menu, because the slot has
    // changed from Build to Built.
    EXPECT_TRUE(IsShownPath(kRoom));
    EXPECT_FALSE(IsShownPath(kPlot));
    EXPECT_EQ(TextAtPath(kRoom + "Address"), "Kamar A2");
    // Stepping goes by room inside the open menu, from A2 to A1, without a detour through the plot
    // grid.
    ASSERT_TRUE(s.Click(kRoom + "Previous"));
    EXPECT_EQ(TextAtPath(kRoom + "Address"), "Kamar A1");
    EXPECT_FALSE(s.Interactable(kRoom + "Previous")) << "A1 is the first room";
    ASSERT_TRUE(s.Click(kRoom + "Close"));
    EXPECT_TRUE(IsShownPath(kPlot));
    EXPECT_EQ(TextAtPath(kPlot + "Floor"), "Lantai 1");
    ASSERT_TRUE(s.Click(kPlot + "Close"));
    // Closing the last menu must also clear the manager's state, which was true from the moment
    // the plot menu opened.
    EXPECT_FALSE(Solvane::UI::MenuManager::Main()->HasMenuShowed());
}

TEST(SiteMenus, RoomMenuFurnishesReskinsAndUpgradesThroughTheStorage) {
    SiteScene s;
    KamarKost& a1 = s.g.Room("A1");
    // Two kinds of item are in the storage from the start, so the bed slot's filter has something
    // to leave out.
    s.Give("Bed_Kayu");
    s.Give("Wallpaper_Polos");
    ASSERT_TRUE(s.Click("Canvas/SiteHud/A"));
    ASSERT_TRUE(s.Click(kPlot + "Grid/Slot0"));
    ASSERT_TRUE(IsShownPath(kRoom));
    // The menu shows 30 times the whole price. 5833 fits the formula quoted after the bed swap
    // without its 3500: 16666 x 0.7 = 11666, halved 5833, and 5833 x 30 = 174990.
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomPrice"), InGameCurrencyExtension::ToMoney(5833 * 30) + "/BLN");
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomTenant"), "Kosong");
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomRentTime"), "-");
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomRemainingRentTime"), "-");
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomRentPrice"), "-");
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomDirtiness"), "Menjijikan");
    EXPECT_FALSE(s.Interactable(kRoom + "Kick"));
    EXPECT_FALSE(s.Interactable(kRoom + "Slots/Fridge")) << "level 2 only";
    EXPECT_TRUE(IsShownPath(kRoom + "Slots/Fridge/Locked"));

    // Furnish: the bed goes into the room, the old one back into the storage.
    ASSERT_TRUE(s.Click(kRoom + "Slots/Bed"));
    ASSERT_TRUE(IsShownPath("Canvas/Storage/Panel"));
    // The position is read before the click, since the picked bed leaves the storage. The check
    // for -1 keeps a missing item from turning into a cell name that does not exist.
    const int bedSlot = s.SlotOf("Bed_Kayu");
    ASSERT_GE(bedSlot, 0);
    EXPECT_FALSE(IsShownPath(kCells + "Slot_" + std::to_string(s.SlotOf("Wallpaper_Polos")) + "/Icon"))
        << "the storage lists beds only";
    // Cells are numbered by inventory position, not by place in the filtered list, so the
    // unfiltered position still finds the bed.
    ASSERT_TRUE(s.Click(kCells + "Slot_" + std::to_string(bedSlot)));
    EXPECT_EQ(a1.Data->Furnitures.Bed, "Bed_Kayu");
    EXPECT_EQ(s.Count("Bed_Kayu"), 0);
    EXPECT_EQ(s.Count("Bed_Default"), 1);
    // Placing furniture counts two events, a general one and one carrying the item's key.
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Furniture_Place"), 1);
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Furniture_Place_Bed_Kayu"), 1);
    EXPECT_EQ(s.g.siteSaves, 1);
    // Picking an item closes the storage, so the next slot has to be clicked to open it again.
    EXPECT_FALSE(IsShownPath("Canvas/Storage/Panel"));
    // The price is cut to a whole number before it is multiplied: 7058 x 30 = 211740, whereas
    // 7058.1 x 30 would give 211743.
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomPrice"), InGameCurrencyExtension::ToMoney(7058 * 30) + "/BLN")
        << "(3500 + 16666) x 0.7 = 14116, halved at one star";

    // Re-skin: the wallpaper swaps the same way.
    ASSERT_TRUE(s.Click(kRoom + "Slots/Wallpaper"));
    // The wallpaper's position is looked up afresh, because the bed swap has changed the storage
    // since.
    ASSERT_TRUE(s.Click(kCells + "Slot_" + std::to_string(s.SlotOf("Wallpaper_Polos"))));
    EXPECT_EQ(a1.Data->Wallpaper, "Wallpaper_Polos");
    EXPECT_EQ(s.Count("Wallpaper_Default"), 1);
    // The counter was not reset after the bed, so this is one save for each of the two swaps.
    EXPECT_EQ(s.g.siteSaves, 2);

    // Upgrade: refused for money, then paid once.
    s.g.SetMoney(249999);
    // 249999 is one short of the upgrade's price of 250000, so confirming leads to the refusal.
    ASSERT_TRUE(s.Click(kRoom + "Upgrade"));
    EXPECT_EQ(TextAtPath(kIconPopup + "Title"), "Tingkatkan Kosan");
    ASSERT_TRUE(s.Click(kIconPopup + "Confirm"));
    EXPECT_EQ(TextAtPath(kTextPopup + "Title"), "Peningkatan Gagal");
    ASSERT_TRUE(s.Click(kTextPopup + "Cancel"));
    EXPECT_EQ(a1.Level, 1);
    EXPECT_TRUE(IsShownPath(kRoom)) << "Batal leaves the room menu open";
    s.g.SetMoney(250000);
    ASSERT_TRUE(s.Click(kRoom + "Upgrade"));
    ASSERT_TRUE(s.Click(kIconPopup + "Confirm"));
    EXPECT_EQ(a1.Level, 2);
    EXPECT_EQ(s.g.MoneyBalance(), 0);
    // A single money save over both attempts shows that the refused one stored nothing and that
    // setting the balance in the test is not counted.
    EXPECT_EQ(s.g.moneySaves, 1);
    EXPECT_FALSE(IsShownPath(kRoom + "Upgrade")) << "no upgrade beyond level 2";
    EXPECT_TRUE(s.Interactable(kRoom + "Slots/Fridge"));
    EXPECT_FALSE(IsShownPath(kRoom + "Slots/Fridge/Locked"));
}

TEST(SiteMenus, AnOpenRoomMenuFollowsTheEndOfARent) {
    SiteScene s;
    KamarKost& a1 = s.g.Room("A1");
    // Half a day is shown as "12 Jam", and the list with one tenant as "1 Orang". The rent starts
    // before the menu opens, so the first texts already show it.
    ASSERT_TRUE(a1.StartRent({&s.g.MakeTenant("Budi")}, 0.5f));
    ASSERT_TRUE(s.Click("Canvas/SiteHud/A"));
    ASSERT_TRUE(s.Click(kPlot + "Grid/Slot0"));
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomTenant"), "1 Orang");
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomRentTime"), "12 Jam");
    EXPECT_TRUE(s.Interactable(kRoom + "Kick"));
    // The Kick button only asks; the rent ends when the popup is confirmed.
    ASSERT_TRUE(s.Click(kRoom + "Kick"));
    EXPECT_EQ(TextAtPath(kTextPopup + "Title"), "Usir Penyewa");
    ASSERT_TRUE(s.Click(kTextPopup + "Confirm"));
    EXPECT_FALSE(a1.Occupied);
    // The room menu was not reopened in between, so these texts show that it refreshes itself when
    // the rent ends.
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomTenant"), "Kosong");
    EXPECT_EQ(TextAtPath(kRoom + "Info/RoomRentPrice"), "-");
    EXPECT_FALSE(s.Interactable(kRoom + "Kick"));
}

TEST(SiteMenus, APlotIsBoughtFromTheHudAndNeverTwice) {
    SiteScene s;
    EXPECT_EQ(TextAtPath("Canvas/SiteHud/B/Label"), "Beli Kavling B");
    s.g.SetMoney(1000000);
    ASSERT_TRUE(s.Click("Canvas/SiteHud/B"));
    EXPECT_EQ(TextAtPath(kTextPopup + "Title"), "Kavling Baru");
    EXPECT_EQ(TextAtPath(kTextPopup + "Info"), "Buka kavling B seharga " + InGameCurrencyExtension::ToMoney(1500000) + "?");
    // 1000000 does not cover 1500000. The question and the refusal use the same popup path, so
    // only the title tells which of them is on screen.
    ASSERT_TRUE(s.Click(kTextPopup + "Confirm"));
    EXPECT_EQ(TextAtPath(kTextPopup + "Title"), "Gagal");
    EXPECT_EQ(TextAtPath(kTextPopup + "Info"), "Gagal membuka area kavling, uangmu tidak cukup");
    ASSERT_TRUE(s.Click(kTextPopup + "Cancel"));
    // The one record is plot A's; a refused purchase must not add another.
    EXPECT_EQ(s.g.data->Kavlings.size(), 1u);

    s.g.SetMoney(2000000);
    ASSERT_TRUE(s.Click("Canvas/SiteHud/B"));
    ASSERT_TRUE(s.Click(kTextPopup + "Confirm"));
    // 2000000 - 1500000 = 500000. The plot's first room comes unlocked with it.
    EXPECT_EQ(s.g.MoneyBalance(), 500000);
    EXPECT_TRUE(s.g.Room("B1").Unlocked);
    EXPECT_EQ(s.g.siteSaves, 1);
    EXPECT_EQ(TextAtPath("Canvas/SiteHud/B/Label"), "Kavling B");
    ASSERT_TRUE(s.Click("Canvas/SiteHud/B"));
    EXPECT_TRUE(IsShownPath(kPlot)) << "a bought plot opens its menu";
    ASSERT_TRUE(s.Click(kPlot + "Close"));

    // This call skips the HUD and the Click helper, so the frame has to be run by hand before the
    // popup is read. A and B have records by now, which makes C the next offer.
    s.g.manager->UnlockNewKavling();
    s.g.f.h.Step(1);
    EXPECT_EQ(TextAtPath(kTextPopup + "Info"), "Buka kavling C seharga " + InGameCurrencyExtension::ToMoney(4000000) + "?")
        << "the first plot without a record";
    ASSERT_TRUE(s.Click(kTextPopup + "Cancel"));
    EXPECT_EQ(s.g.MoneyBalance(), 500000);

    // The plot menu of an unbought plot opens nothing.
    Instance::Get<KavlingMenu>()->Show(s.g.manager->Kavlings[2].get());
    EXPECT_FALSE(IsShownPath(kPlot));
}

// The rating board in front of the site: it is offered as "Papan Nama Kos", opens the rating
// menu, and its star row shows the rating once the first one is made (none before).
TEST(SiteScene, TheRatingBoardOpensTheRatingMenuAndShowsTheStars) {
    // SiteGame is used directly because SiteScene would already have run the first 2.6 seconds,
    // and the row must be seen before a rating exists.
    SiteGame g;
    g.BuildGameScene();
    auto* board = engine::Runtime::Current().FindObjectOfType<KosRatingInteractable>();
    ASSERT_NE(board, nullptr);
    auto* row = engine::Runtime::Current().FindObjectOfType<StarCounter3D>();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->Stars.size(), 5u);
    auto shown = [&] {
        int n = 0;
        // Each comparison adds 0 or 1; an empty entry counts as a star not shown.
        for (auto& s : row->Stars) n += s && s->gameObject().activeSelf();
        return n;
    };
    EXPECT_EQ(shown(), 0) << "no rating yet";
    g.f.h.RunSeconds(2.6f);
    // At least one star is required first, otherwise the next comparison could pass as 0 equal to
    // 0.
    ASSERT_GE(KostRating::Rating, 1);
    EXPECT_EQ(shown(), KostRating::Rating);

    EXPECT_EQ(board->InteractLabel(), "Papan Nama Kos");
    EXPECT_TRUE(board->Interactable());
    board->Interact();
    g.f.h.Step(1);
    auto* menu = Instance::Find<KosRatingMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Active);
    EXPECT_TRUE(Solvane::UI::MenuManager::Main()->HasMenuShowed());
}

}  // namespace
}  // namespace griya::test
