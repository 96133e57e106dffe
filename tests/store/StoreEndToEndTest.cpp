// A new game played headless through the store: a bed bought in the furniture shop from the
// HUD and fitted in the first room (its rent share counts), a shortfall led through "Topup
// Yuk" to the money exchange and back to the shop, a diamond pack and a bundle bought in the
// local app store, then a restart from what was saved; and robot keepers for sale only where
// there is a keeper to convert.
#include <gtest/gtest.h>

#include "business/keeper/HiredKeeper.h"
#include "business/sitelink/SiteBusinessLink.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/ui/PopupMenu.h"
#include "site/kost/KamarKostFurnitureController.h"
#include "state/data/UserData.h"
#include "state/items/ItemReference.h"
#include "state/storage/Inventory.h"
#include "store/menus/MarketMenu.h"
#include "store/menus/MarketPromotionMenu.h"
#include "store/shops/CatalogueShops.h"
#include "tests/site/SiteFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;

PopupMenu* LastPopup() {
    auto& popups = engine::GameObject::Find("Popups")->transform();
    const int n = popups.childCount();
    return n ? popups.GetChild(n - 1)->gameObject().GetComponent<PopupMenu>() : nullptr;
}
std::string LastText() { return LastPopup() ? LastPopup()->InfoText->text : "(none)"; }
void Confirm() { LastPopup()->Button1->onClick.Invoke(); }
void CloseLast() { LastPopup()->CloseButton->onClick.Invoke(); }

int SlotOf(const std::string& key) {
    const auto& items = Inventory::Main()->Items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Key == key && items[i].Count > 0) return static_cast<int>(i);
    return -1;
}

void PressShopSlot(CatalogueShopMenu& shop, const std::string& key) {
    for (size_t i = 0; i < shop.Listed.size(); ++i)
        if (shop.Listed[i]->Key == key) {
            auto& list = *shop.SlotList;
            const int at = list.childCount() - static_cast<int>(shop.Listed.size()) + static_cast<int>(i);
            list.GetChild(at)->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
            return;
        }
    FAIL() << key << " is not listed";
}

TEST(StoreEndToEnd, FurnishTopUpBuyInTheAppStoreAndRestart) {
    std::map<std::string, std::string> saved;
    {
        SiteGame g;
        MarketPromotionMenu::OfferAtStart = [] { return true; };  // as the phone's run
        g.BuildGameScene();
        g.f.h.RunSeconds(2.6f);
        ASSERT_EQ(g.MoneyBalance(), 750000) << "a new game's money";
        Instance::Get<Solvane::Data::CurrencyData>()->Diamond = 0;
        // The promotion offered at the start is closed first.
        auto* promo = Instance::Get<MarketPromotionMenu>();
        ASSERT_TRUE(promo->Active);
        ASSERT_TRUE(ClickPath("Canvas/MarketPromotion/Promo" + std::to_string(promo->Shown) + "/Window/Close"));
        KamarKost& a1 = g.Room("A1");
        const int rentBefore = a1.DailyRentPriceWithoutRating();

        // The HUD's button opens the furniture shop on its beds; one bed bought.
        ASSERT_TRUE(ClickPath("Canvas/StoreButtons/Furniture"));
        auto* shop = Instance::Get<FurnitureMarketMenu>();
        ASSERT_TRUE(shop->Active);
        PressShopSlot(*shop, "Bed_Kayu");
        ASSERT_TRUE(ClickPath("Canvas/FurnitureShop/BuyDialog/Window/Buy"));
        EXPECT_EQ(g.MoneyBalance(), 750000 - 150000);
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Kayu"), 1);
        ASSERT_TRUE(ClickPath("Canvas/FurnitureShop/Shop/Window/Close"));
        g.f.h.Step(1);

        // Fitted in the first room from the storage.
        ASSERT_TRUE(ClickPath("Canvas/SiteHud/A"));
        g.f.h.Step(1);
        ASSERT_TRUE(ClickPath("Canvas/KavlingMenu/Panel/Grid/Slot0"));
        g.f.h.Step(1);
        ASSERT_TRUE(ClickPath("Canvas/KostMenu/Panel/Slots/Bed"));
        g.f.h.Step(1);
        ASSERT_TRUE(ClickPath("Canvas/Storage/Panel/Grid/Slot_" + std::to_string(SlotOf("Bed_Kayu"))));
        g.f.h.Step(1);
        ASSERT_TRUE(ClickPath("Canvas/KostMenu/Panel/Close"));
        g.f.h.Step(1);
        EXPECT_EQ(a1.FurnitureController->FurnitureInfo.Bed, FindItemDefinition("Bed_Kayu"));
        EXPECT_GT(a1.DailyRentPriceWithoutRating(), rentBefore) << "the bed's rent share counts";

        // Short of money: "Topup Yuk" opens the money panel and closes the shop.
        g.SetMoney(100000);
        Instance::Get<Solvane::Data::CurrencyData>()->Diamond = 20;
        shop->Show();
        PressShopSlot(*shop, "Bed_Besi");
        ASSERT_TRUE(ClickPath("Canvas/FurnitureShop/BuyDialog/Window/Buy"));
        EXPECT_EQ(LastText(), "Gagal membeli Ranjang Besi,Uangmu tidak cukup!");
        Confirm();
        auto* store = Instance::Get<MarketMenu>();
        ASSERT_TRUE(store->Active);
        EXPECT_EQ(store->CurrentPanelIdx, MarketMenu::kMoneyPanel);
        EXPECT_FALSE(shop->Active);
        g.f.h.Step(1);
        // Exchange 20 diamonds for 500000.
        auto* pack = &store->MoneySlotContainer->GetChild(1)->gameObject();
        pack->transform().GetChild(2)->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
        EXPECT_EQ(LastPopup()->TitleText->text, "Tukar Uang");
        Confirm();
        EXPECT_EQ(g.MoneyBalance(), 600000);
        EXPECT_EQ(Instance::Get<Solvane::Data::CurrencyData>()->Diamond, 0);
        EXPECT_EQ(LastText(), "Berhasil Menukar 20 Berlian Ke " +
                                  Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(int64_t{500000}) + "!!");
        CloseLast();
        g.f.h.Step(1);
        ASSERT_TRUE(ClickPath("Canvas/MarketMenu/Panel/Close"));
        shop->Show();
        PressShopSlot(*shop, "Bed_Besi");
        ASSERT_TRUE(ClickPath("Canvas/FurnitureShop/BuyDialog/Window/Buy"));
        EXPECT_EQ(g.MoneyBalance(), 320000);
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Besi"), 1);
        shop->Hide();

        // A diamond pack through the app store: its dialog, then the grant.
        store->Show(MarketMenu::kDiamondPanel);
        g.f.h.Step(1);
        auto* d50 = &store->DiamondSlotContainer->GetChild(0)->gameObject();
        d50->transform().GetChild(2)->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
        EXPECT_EQ(LastPopup()->TitleText->text, "Konfirmasi Pembelian");
        EXPECT_EQ(LastText(), "Beli Segenggam Berlian Seharga Rp15.000?");
        Confirm();
        EXPECT_EQ(Instance::Get<Solvane::Data::CurrencyData>()->Diamond, 50);
        EXPECT_EQ(LastText(), "Berhasil Membeli Segenggam Berlian, 50 Berlian Telah Ditambahkan Ke Tabungan Kamu!");

        // A real-money bundle: granted once the app store reports it, then no longer listed.
        store->Show();
        store->PurchaseBundle(*FindBundle("griya.bundle.juragan"));
        Confirm();
        EXPECT_EQ(LastText(), "Berhasil Membeli Paket Juragan Kost!!");
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Mewah"), 2);
        EXPECT_EQ(Inventory::Main()->GetItemCountID("TV_Smart"), 1);
        EXPECT_EQ(Instance::Get<Solvane::Data::CurrencyData>()->Diamond, 200);
        auto* user = Instance::Get<Solvane::Data::UserData>();
        EXPECT_NE(std::find(user->OwnedSkins.begin(), user->OwnedSkins.end(), "Skin_Pendekar"), user->OwnedSkins.end());
        store->Show();
        EXPECT_EQ(store->ListedBundles.size(), 2u) << "the app store holds its receipt";
        store->Close();
        saved = g.Saved();
    }
    SiteGame g(saved);
    g.BuildGameScene();
    EXPECT_EQ(g.MoneyBalance(), 320000);
    EXPECT_EQ(Instance::Get<Solvane::Data::CurrencyData>()->Diamond, 200);
    EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Besi"), 1);
    EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Mewah"), 2);
    EXPECT_EQ(g.Room("A1").FurnitureController->FurnitureInfo.Bed, FindItemDefinition("Bed_Kayu"));
    auto* user = Instance::Get<Solvane::Data::UserData>();
    EXPECT_NE(std::find(user->OwnedSkins.begin(), user->OwnedSkins.end(), "Skin_Pendekar"), user->OwnedSkins.end());
}

TEST(StoreRobots, ForSaleWhereAKeeperCanBeConverted) {
    SiteGame g;
    g.BuildGameScene();
    auto* link = engine::Runtime::Current().FindObjectOfType<SiteBusinessLink>(true);
    ASSERT_NE(link, nullptr);
    ASSERT_FALSE(g.data->Loket.empty());
    g.data->Loket[0].IsRobotNPC = false;
    if (g.data->Loket.size() > 1) g.data->Loket[1].IsRobotNPC = true;
    const GameProduct& loket1 = *FindProduct("Robot_Loket1");
    const GameProduct& loket2 = *FindProduct("Robot_Loket2");
    EXPECT_EQ(loket1.Purchasable(), link->Keeper(false, 0) != nullptr);
    EXPECT_FALSE(loket2.Purchasable()) << "a robot already, or no second counter keeper";
    if (!loket1.Purchasable()) GTEST_SKIP() << "the scene has no counter keeper";
    Instance::Get<Solvane::Data::CurrencyData>()->Diamond = 150;
    bool ok = false;
    loket1.Purchase(
        ItemCurrencyUsage::Diamond, [&] { ok = true; }, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(g.data->Loket[0].IsRobotNPC);
    EXPECT_EQ(Instance::Get<Solvane::Data::CurrencyData>()->Diamond, 0);
    std::optional<GameProduct::PurchaseError> again;
    loket1.Purchase(ItemCurrencyUsage::Diamond, nullptr, [&](GameProduct::PurchaseError e) { again = e; });
    EXPECT_EQ(again, GameProduct::PurchaseError::AlreadyARobot);
    // The app store's grant marks the record and renews the contract; the keeper keeps its
    // look until the site is bound again.
    HiredKeeper* stall = link->Keeper(true, 0);
    if (!stall || g.data->Warung.empty()) return;
    g.data->Warung[0].IsRobotNPC = false;
    stall->ToggleRobot(false);
    FindProduct("Robot_Warung1")->OnIAPProductPurchased();
    EXPECT_TRUE(g.data->Warung[0].IsRobotNPC);
    EXPECT_FALSE(stall->isRobot);
    EXPECT_FALSE(FindProduct("Robot_Warung1")->Purchasable());
}

}  // namespace
}  // namespace griya::test
