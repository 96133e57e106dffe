// The catalogue shops in the gameplay scene: listing order, the buy dialog's amount, labels
// and totals, purchases that pay only once the storage took the units (with the shop's
// counters and mission event), the shortfall's "Topup Yuk", and the shops opened by name.
#include <gtest/gtest.h>

#include "core/core/InGameCurrencyExtension.h"
#include "core/missions/MissionManager.h"
#include "core/ui/PopupMenu.h"
#include "state/data/GameEvent.h"
#include "state/items/ItemReference.h"
#include "state/menus/NamedMenus.h"
#include "state/storage/Inventory.h"
#include "store/menus/MarketMenu.h"
#include "store/shops/CatalogueShops.h"
#include "tests/site/SiteFixture.h"
#include "tests/state/actions/ActionProbe.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using Solvane::Core::Extensions::InGameCurrencyExtension;
using Solvane::Data::GameEvent;

// Checks shop listings, the buy dialog and purchases by comparing labels with the wallet, the
// storage and the GameEvent counters. Items made by Priced feed the sorting and label tables
// directly. The scene tests each build a ShopGame, show a shop, and press a slot to open its
// dialog. They then step the amount and buy, reading the balance before the purchase so that the
// exact change can be compared. Listings are rebuilt on each showing, so a slot is looked up only
// after the shop or category is shown.
InventoryItem Priced(const std::string& key, ItemCurrencyUsage cur, int money, int diamond) {
    InventoryItem i;
    i.Key = key;
    i.Name = key;
    i.CurrencyUsage = cur;
    i.MoneyPrice = money;
    i.DiamondPrice = diamond;
    return i;
}

// A money item ranks by its price and a diamond item at 999999 plus its diamonds. One diamond
// therefore ranks at 1000000 and ties with that price, while two rank at 1000001, ahead of
// 1000002. Ties keep their input order, so the sort has to be stable. In the last case the rank is
// 999999 + 2147483647 = 2148483646, which needs more than 32 bits to stay behind 2147483647.
TEST(CatalogueShops, OrderTiesAtAMillion) {
    const auto M = ItemCurrencyUsage::Money;
    const auto D = ItemCurrencyUsage::Diamond;
    struct Case {
        const char* what;
        std::vector<InventoryItem> items;
        std::vector<std::string> order;
    } cases[] = {
        {"money cheapest first, diamonds after",
         {Priced("a", M, 5000, 0), Priced("gem", D, 0, 1), Priced("b", M, 100, 0)},
         {"b", "a", "gem"}},
        {"1000000 and 1 diamond tie: catalogue order",
         {Priced("gem", D, 0, 1), Priced("mil", M, 1000000, 0)},
         {"gem", "mil"}},
        {"the same tie the other way round", {Priced("mil", M, 1000000, 0), Priced("gem", D, 0, 1)}, {"mil", "gem"}},
        {"above 999999 + the diamonds: after", {Priced("big", M, 1000002, 0), Priced("gem", D, 0, 2)}, {"gem", "big"}},
        {"a diamond price near the 32-bit top stays last",
         {Priced("top", D, 0, 2147483647), Priced("m", M, 2147483647, 0)},
         {"m", "top"}},
    };
    for (const auto& c : cases) {
        std::vector<const InventoryItem*> ptrs;
        // The pointers lead into the case's own items, so the loop must go by reference; pointers
        // to a loop copy would dangle before sorting.
        for (const auto& i : c.items) ptrs.push_back(&i);
        std::vector<std::string> got;
        for (const auto* i : CatalogueShopMenu::Sorted(ptrs)) got.push_back(i->Key);
        EXPECT_EQ(got, c.order) << c.what;
    }
}

// An item sells for half its value, with a diamond counted as 60000 money. 25 diamonds are worth
// 1500000 and sell for 750000; 15 money sells for 7 because the half is an integer division.
TEST(CatalogueShops, PriceAndSellLabels) {
    // It also has to stand before the table, since the expected texts are formatted while the
    // cases are initialised.
    StateFixture f;  // money texts read the run's settings
    struct Case {
        const char* what;
        InventoryItem item;
        std::string price, sell;
    } cases[] = {
        {"a diamond item in plain digits", Priced("d", ItemCurrencyUsage::Diamond, 0, 25), "25",
         InGameCurrencyExtension::ToShortMoney(int64_t{750000})},
        {"2 diamonds sell for half of 120000", Priced("d2", ItemCurrencyUsage::Diamond, 0, 2), "2",
         InGameCurrencyExtension::ToShortMoney(int64_t{60000})},
        {"15 money: half cut toward zero", Priced("m", ItemCurrencyUsage::Money, 15, 0),
         InGameCurrencyExtension::ToMoney(int64_t{15}), InGameCurrencyExtension::ToShortMoney(int64_t{7})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CatalogueBuyMenu::PriceText(c.item, CatalogueBuyMenu::UnitPrice(c.item)), c.price) << c.what;
        EXPECT_EQ(CatalogueBuyMenu::SellText(c.item), c.sell) << c.what;
    }
}

// The scene must be built before the menus are looked up, as they are made with it. The menu
// pointers are borrowed from that scene and are good only as long as this object lives. Diamonds
// start at zero so that a diamond purchase falls short unless a test grants some.
struct ShopGame {
    ShopGame() {
        g.BuildGameScene();
        furniture = Instance::Get<FurnitureMarketMenu>();
        dialog = furniture->BuyMenu.get();
        Instance::Get<Solvane::Data::CurrencyData>()->Diamond = 0;
    }
    // Presses slot `i` of the open shop (listing order).
    void PressSlot(CatalogueShopMenu& shop, const std::string& key) {
        for (size_t i = 0; i < shop.Listed.size(); ++i)
            if (shop.Listed[i]->Key == key) {
                // Children cleared this frame are still there: the new slots come last.
                auto& list = *shop.SlotList;
                // With 8 items listed twice in one frame the list has 16 children, so item 2 is
                // child 16 - 8 + 2 = 10, not the stale child 2.
                const int at = list.childCount() - static_cast<int>(shop.Listed.size()) + static_cast<int>(i);
                list.GetChild(at)->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
                return;
            }
        // FAIL leaves only this helper; the calling test goes on, so its later checks may fail as
        // well.
        FAIL() << key << " is not listed";
    }
    std::string Label(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : "(none)"; }
    int Count(const std::string& key) { return Inventory::Main()->GetItemCountID(key); }

    SiteGame g;
    FurnitureMarketMenu* furniture = nullptr;
    CatalogueBuyMenu* dialog = nullptr;
};

// The amount is held between 1 and 20: a decrease at 1 does nothing, and 25 increases stop at 20.
// At 150000 a bed that totals 3000000; 18 decreases leave 2 beds for 300000. The monthly rent
// label is 30 times 3500.
TEST(CatalogueShops, FurnitureDialogAmountTotalsAndAPurchase) {
    ShopGame s;
    ASSERT_TRUE(griya::state::ShowNamedMenu("FurnitureMarketMenu")) << "shown by its name";
    ASSERT_TRUE(s.furniture->Active);
    ASSERT_GE(s.furniture->Listed.size(), 4u);
    EXPECT_EQ(s.furniture->Listed[0]->Key, "Bed_Lipat") << "the beds, cheapest first";
    EXPECT_EQ(s.furniture->Listed.back()->Key, "Bed_Mewah") << "the diamond bed last";
    s.PressSlot(*s.furniture, "Bed_Kayu");
    ASSERT_TRUE(s.dialog->IsOpen());
    EXPECT_EQ(s.Label(s.dialog->ItemName), "Ranjang Kayu");
    EXPECT_EQ(s.Label(s.dialog->ItemRentPrice), InGameCurrencyExtension::ToMoney(int64_t{3500 * 30}) + "/Bln");
    s.dialog->MinAmount();
    EXPECT_EQ(s.dialog->Amount, 1);
    for (int i = 0; i < 25; ++i) s.dialog->AddAmount();
    EXPECT_EQ(s.dialog->Amount, 20);
    EXPECT_EQ(s.Label(s.dialog->ItemAmount), "20");
    EXPECT_EQ(s.Label(s.dialog->TotalPrice), InGameCurrencyExtension::ToMoney(int64_t{3000000}));
    for (int i = 0; i < 18; ++i) s.dialog->MinAmount();
    EXPECT_EQ(s.Label(s.dialog->TotalPrice), InGameCurrencyExtension::ToMoney(int64_t{300000}));

    // Created once the dialog is open, so that the transaction and wallet event counted below
    // belong to the purchase alone.
    ActionProbe probe(s.g.f.store);
    const int64_t money = s.g.MoneyBalance();
    s.dialog->BuyCurrentItem();
    EXPECT_EQ(s.g.MoneyBalance(), money - 300000);
    EXPECT_EQ(s.Count("Bed_Kayu"), 2);
    // The counters grow by units bought, not by purchases: one purchase of 2 beds gives 2.
    EXPECT_EQ(GameEvent::Get("Furniture_Buy"), 2);
    EXPECT_EQ(GameEvent::Get("Furniture_Buy_Bed_Kayu"), 2);
    EXPECT_EQ(probe.Transactions().size(), 1u) << "money, storage and counters stored together";
    EXPECT_EQ(probe.WalletEvents(), 1);
    EXPECT_FALSE(s.dialog->IsOpen()) << "the dialog closes";
    EXPECT_TRUE(s.furniture->Active) << "the shop stays open";
    // A diamond item shows its plain price.
    s.PressSlot(*s.furniture, "Bed_Mewah");
    EXPECT_EQ(s.Label(s.dialog->ItemPrice), "25");
    EXPECT_EQ(s.dialog->Amount, 1) << "every opening starts at 1";
}

TEST(CatalogueShops, ShortfallOffersTopUpWhichClosesTheShop) {
    ShopGame s;
    struct Case {
        const char* what;
        std::string key, text;
        int panel;
    } cases[] = {
        {"money", "Bed_Besi", "Gagal membeli Ranjang Besi,Uangmu tidak cukup!", IStoreMenu::kMoneyPanel},
        {"diamonds", "Bed_Mewah", "Gagal membeli Ranjang Mewah,Berlianmu tidak cukup!", IStoreMenu::kDiamondPanel},
    };
    auto* store = Instance::Get<MarketMenu>();
    auto* popups = engine::GameObject::Find("Popups");
    ASSERT_NE(popups, nullptr);
    for (const auto& c : cases) {
        // Set anew for each case, and the shop is shown again because the previous top-up closed
        // it. Nothing is ever bought here, so the counters can be expected at 0 in both rounds.
        s.g.SetMoney(100);
        s.furniture->Show();
        s.PressSlot(*s.furniture, c.key);
        s.dialog->BuyCurrentItem();
        EXPECT_EQ(s.Count(c.key), 0) << c.what;
        EXPECT_EQ(GameEvent::Get("Furniture_Buy"), 0) << c.what;
        // New popups are added as the last child, so this picks the one just raised even if the
        // earlier case's popup is still there.
        auto* last =
            popups->transform().GetChild(popups->transform().childCount() - 1)->gameObject().GetComponent<PopupMenu>();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->TitleText->text, "Pembelian Gagal") << c.what;
        EXPECT_EQ(last->InfoText->text, c.text) << c.what;
        EXPECT_FALSE(last->Button2->gameObject().activeSelf()) << c.what << ": no \"Batal\"";
        // The first button is the top-up: it opens the store on the panel of the currency that was
        // short.
        last->Button1->onClick.Invoke();
        EXPECT_TRUE(store->Active) << c.what;
        EXPECT_EQ(store->CurrentPanelIdx, c.panel) << c.what;
        EXPECT_FALSE(s.furniture->Active) << c.what << ": the shop closed behind the store";
        EXPECT_FALSE(s.dialog->IsOpen()) << c.what;
        // Without closing the store, the next case would find it active already and its check
        // would prove nothing.
        store->Close();
    }
}

TEST(CatalogueShops, AFullStorageTakesNothingAndChargesNothing) {
    ShopGame s;
    const auto* filler = FindItemDefinition("Wallpaper_Polos");
    // Fills every slot to its full stack, leaving neither an empty slot nor room in a started one.
    Inventory::Add(*filler, Inventory::MAX_SLOT_COUNT * filler->MaxStack, nullptr);
    const int64_t money = s.g.MoneyBalance();
    s.furniture->Show();
    // The cheapest bed is used so that the full storage, not a lack of money, stops the purchase.
    s.PressSlot(*s.furniture, "Bed_Lipat");
    ActionProbe probe(s.g.f.store);
    s.dialog->BuyCurrentItem();
    EXPECT_EQ(s.g.MoneyBalance(), money);
    EXPECT_EQ(s.Count("Bed_Lipat"), 0);
    EXPECT_EQ(GameEvent::Get("Furniture_Buy"), 0);
    EXPECT_EQ(probe.WalletEvents(), 0);
}

// Two increases from the starting amount of 1 make 3 machines, at 250000 each 750000 in all.
TEST(CatalogueShops, ThreeMachinesCountUnderTheElectricalKeys) {
    ShopGame s;
    s.g.SetMoney(10000000);
    std::vector<std::string> events;
    Solvane::Gameplay::Missions::MissionManager::OnEventRegistered.Add(
        [&](const std::string& e) { events.push_back(e); });
    auto* shop = Instance::Get<ElectricalMarketMenu>();
    shop->Show();
    s.PressSlot(*shop, "MesinCuci_Tabung");
    auto* dialog = shop->BuyMenu.get();
    dialog->AddAmount();
    dialog->AddAmount();
    dialog->BuyCurrentItem();
    EXPECT_EQ(s.Count("MesinCuci_Tabung"), 3);
    EXPECT_EQ(GameEvent::Get("Electical_Buy"), 3);
    EXPECT_EQ(GameEvent::Get("Electrical_Buy_MesinCuci_Tabung"), 3);
    // The mission event is the item's counter key followed by the amount bought. It is searched
    // for among the events, since others may be registered by the same purchase.
    EXPECT_NE(std::find(events.begin(), events.end(), "Electrical_Buy_MesinCuci_Tabung_3"), events.end());
    EXPECT_EQ(s.g.MoneyBalance(), 10000000 - 750000);
}

TEST(CatalogueShops, BuildingShopShowsRentOnlyForRoomDesignsAndCountsAsFurniture) {
    ShopGame s;
    s.g.SetMoney(10000000);
    auto* shop = Instance::Get<BuildingMarketMenu>();
    shop->Show();
    auto* dialog = shop->BuyMenu.get();
    // Reads the own switch of the row holding the rent label, so the answer does not depend on
    // whether its parents are active. It is a lambda because the row changes with every item
    // shown.
    auto rentRow = [&] { return dialog->ItemRentPrice->transform().parent()->gameObject().activeSelf(); };
    s.PressSlot(*shop, "Wallpaper_Bunga");
    EXPECT_TRUE(rentRow());
    dialog->BuyCurrentItem();
    EXPECT_EQ(GameEvent::Get("Furniture_Buy"), 1);
    EXPECT_EQ(GameEvent::Get("Furniture_Buy_Wallpaper_Bunga"), 1);
    // These categories hold no room designs. The first item is taken after the switch, because the
    // listing is replaced with the category's.
    for (size_t category : {2u, 3u, 4u, 5u}) {
        shop->ShowCategory(category);
        ASSERT_FALSE(shop->Listed.empty()) << category;
        s.PressSlot(*shop, shop->Listed[0]->Key);
        EXPECT_FALSE(rentRow()) << shop->Listed[0]->Key;
    }
}

// The wallet holds 1099511627776, far more than the price, so the refusal comes from the size of
// the payment. 20 times 200000000 is 4000000000, above the 32-bit top of 2147483647; cut to 32
// bits it would become -294967296.
TEST(CatalogueShops, ATotalBeyondOnePaymentIsAShortfall) {
    ShopGame s;
    s.g.SetMoney(int64_t{1} << 40);
    const InventoryItem item = Priced("Mahal", ItemCurrencyUsage::Money, 200000000, 0);
    s.furniture->Show();
    // The item is made here and not listed by the shop, so the dialog is opened directly instead
    // of through a slot.
    s.dialog->Show(item, nullptr, nullptr);
    for (int i = 0; i < 19; ++i) s.dialog->AddAmount();
    EXPECT_EQ(s.Label(s.dialog->TotalPrice), InGameCurrencyExtension::ToMoney(int64_t{4000000000}))
        << "counted in 64 bits";
    s.dialog->BuyCurrentItem();
    EXPECT_EQ(s.g.MoneyBalance(), int64_t{1} << 40) << "not one payment: refused, not wrapped";
    // A refused purchase leaves the dialog open, whereas a completed one closes it.
    EXPECT_TRUE(s.dialog->IsOpen());
}

}  // namespace
}  // namespace griya::test
