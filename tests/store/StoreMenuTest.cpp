// The store menu and the bundle promotion in the gameplay scene: which panels an opening
// builds, what each lists, the offline refusals, the confirmations and the top-up choices,
// and the promotion's pick.
#include <gtest/gtest.h>

#include <set>

#include "core/core/InGameCurrencyExtension.h"
#include "core/ui/PopupMenu.h"
#include "engine/platform/Platform.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/storage/Inventory.h"
#include "store/iap/IAPManager.h"
#include "store/menus/MarketMenu.h"
#include "store/menus/MarketPromotionMenu.h"
#include "tests/site/SiteFixture.h"

namespace griya::test {
namespace {

// Drives the market menu and the bundle promotion inside a built gameplay scene, checking what
// they list, which popups they raise and how the wallets change. Tests start from a StoreGame,
// except the one about the offer's timing, which boots its own StateFixture. A confirmed purchase
// runs in two steps: the purchase call raises a popup, and pressing that popup's first button
// settles it and raises the result. The popup helpers read whichever popup is last under the popup
// root, so their meaning moves on with every step. Slots are found by child index, so the tests
// also pin the slots' layout.
struct StoreGame {
    explicit StoreGame(const std::function<void()>& prepare = nullptr) {
        // The hook runs before the scene is built, so whatever it sets is already there when the
        // scene's objects start. The fixture g exists by then, since members are constructed
        // before this body runs; an empty function is skipped.
        if (prepare) prepare();
        g.BuildGameScene();
        store = Instance::Get<MarketMenu>();
        popups = &engine::GameObject::Find("Popups")->transform();
        user = Instance::Get<Solvane::Data::UserData>();
    }
    // Takes the last child of the popup root as the newest popup. The result is null when the root
    // has no children or the last child carries no PopupMenu, and it must be asked for again after
    // a press, which may add another popup.
    PopupMenu* Last() {
        const int n = popups->childCount();
        return n ? popups->GetChild(n - 1)->gameObject().GetComponent<PopupMenu>() : nullptr;
    }
    // "(none)" turns a missing popup into a readable string mismatch instead of a null
    // dereference.
    std::string LastText() { return Last() ? Last()->InfoText->text : "(none)"; }
    std::string LastTitle() { return Last() ? Last()->TitleText->text : "(none)"; }
    // An active first button means a top-up choice only when a result popup is last, because a
    // confirmation uses the same button for its "yes". No popup counts as no top-up.
    bool HasTopUp() { return Last() && Last()->Button1->gameObject().activeSelf(); }
    // Needs a popup on screen, since Last() is not checked for null. The listeners are invoked
    // directly, so the press does not depend on the button being visible.
    void Confirm() { Last()->Button1->onClick.Invoke(); }
    // The slots a panel's container holds now (cleared ones go at the end of the frame).
    int Slots(const engine::Ref<engine::Transform>& container) {
        g.f.h.Step(1);
        return container->childCount();
    }
    // Steps no frame itself: after a rebuild, call Slots first, or the index may land on a slot
    // that is about to go.
    engine::GameObject* Slot(const engine::Ref<engine::Transform>& container, int i) {
        return &container->GetChild(i)->gameObject();
    }
    // Child 2 of a slot is its buy button, and that button's own first child is the price label
    // the tests read. Reordering the slot's children breaks both lookups.
    void PressBuy(engine::GameObject* slot) {
        slot->transform().GetChild(2)->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    }
    void SetWallets(int64_t money, int64_t diamonds) {
        g.SetMoney(money);
        Instance::Get<Solvane::Data::CurrencyData>()->Diamond = diamonds;
    }

    // Holds the scene, while the pointers below only borrow objects living in it. They are set
    // once after the build and are good as long as this fixture stands.
    SiteGame g;
    MarketMenu* store = nullptr;
    engine::Transform* popups = nullptr;
    Solvane::Data::UserData* user = nullptr;
};

TEST(StoreMenu, ShowBuildsTheBundlePanelThenTheAskedOne) {
    StoreGame s;
    s.store->Show(3);
    EXPECT_TRUE(s.store->Active);
    EXPECT_EQ(s.store->CurrentPanelIdx, 3);
    // The frame stepped inside Slots also clears out the money container, which is why its
    // children can be counted directly on the next line.
    EXPECT_EQ(s.Slots(s.store->BundleSlotContainer), 3) << "the bundle panel was built first";
    EXPECT_EQ(s.store->MoneySlotContainer->childCount(), 3);
    EXPECT_TRUE(s.store->Panels[3]->activeSelf());
    EXPECT_FALSE(s.store->Panels[0]->activeSelf());
    auto* money0 = s.Slot(s.store->MoneySlotContainer, 0);
    // Child 3 is the amount received and the button's label is the price: the first money slot
    // gives 100000 for 5.
    EXPECT_EQ(money0->transform().GetChild(3)->gameObject().GetComponent<engine::ui::Text>()->text, "+100000");
    EXPECT_EQ(money0->transform().GetChild(2)->GetChild(0)->gameObject().GetComponent<engine::ui::Text>()->text, "5");
    s.store->Close();
    // 7 is stored as it was asked for, not clamped, although it fills the vehicle list. Code
    // reading CurrentPanelIdx has to cope with such values.
    s.store->Show(7);
    EXPECT_EQ(s.store->CurrentPanelIdx, 7) << "any later panel is the vehicles'";
    EXPECT_EQ(s.Slots(s.store->BikeSlotContainer), 2);
    EXPECT_EQ(s.store->ListedBikes.size(), 2u);
    s.store->Show();
    EXPECT_EQ(s.store->CurrentPanelIdx, 0) << "every opening starts on the bundles";
}

TEST(StoreMenu, BundleCellsCountRepeatsAndReceiptsHideBundles) {
    StoreGame s;
    ItemBundle b;
    b.Name = "Paket Tiga";
    b.IAPKey = "griya.test.tiga";
    // Repeats are merged in order of first appearance: three beds share cell 0 with the badge "3",
    // the fan takes cell 1, the special product follows in cell 2, and cell 3 stays hidden.
    for (const char* k : {"Bed_Kayu", "Bed_Kayu", "Fan_Meja", "Bed_Kayu"}) b.Products.emplace_back(k);
    b.SpecialProducts.emplace_back("Emote_Silat");
    AddBundle(b);
    // The asset names the bundle by its IAPKey, so the bundle is added first. Replacing the whole
    // list leaves exactly one slot to look at.
    s.store->Bundles = {engine::content::Asset<ItemBundle>("griya.test.tiga")};
    s.store->Show();
    ASSERT_EQ(s.Slots(s.store->BundleSlotContainer), 1);
    auto* cells = s.Slot(s.store->BundleSlotContainer, 0)->transform().GetChild(3);
    auto cell = [&](int i) { return &cells->GetChild(i)->gameObject(); };
    auto badge = [&](int i) { return &cell(i)->transform().GetChild(0)->gameObject(); };
    EXPECT_TRUE(cell(0)->activeSelf() && cell(1)->activeSelf() && cell(2)->activeSelf());
    EXPECT_FALSE(cell(3)->activeSelf());
    EXPECT_TRUE(badge(0)->activeSelf());
    EXPECT_EQ(badge(0)->GetComponent<engine::ui::Text>()->text, "3");
    EXPECT_FALSE(badge(1)->activeSelf()) << "one fan: no badge";
    EXPECT_FALSE(badge(2)->activeSelf()) << "the emote's cell";
    EXPECT_EQ(cell(2)->GetComponent<engine::ui::Image>()->sprite, "Emote_Silat");
    auto* price = s.Slot(s.store->BundleSlotContainer, 0)
                      ->transform()
                      .GetChild(2)
                      ->GetChild(0)
                      ->gameObject()
                      .GetComponent<engine::ui::Text>();
    EXPECT_EQ(price->text, "-") << "a bundle unknown to the app store";
}

TEST(StoreMenu, OfflineRefusesRealMoneyButNotTheWallets) {
    StoreGame s;
    s.SetWallets(1000000, 0);
    // Set before Show, because the price labels are written while the panel is built: without a
    // connection the diamond price reads "-".
    engine::platform::Platform::Current().reachability->SetReachable(false);
    s.store->Show(2);
    s.g.f.h.Step(1);
    auto* diamond0 = s.Slot(s.store->DiamondSlotContainer, 0);
    EXPECT_EQ(diamond0->transform().GetChild(2)->GetChild(0)->gameObject().GetComponent<engine::ui::Text>()->text, "-");
    s.PressBuy(diamond0);
    EXPECT_EQ(s.LastTitle(), "Gagal");
    EXPECT_EQ(s.LastText(), "Gagal membeli Segenggam Berlian. Tidak dapat terhubung ke internet");
    // The slot's button, the ad removal and the bundle purchase each word their refusal
    // differently, down to the punctuation, so the texts are compared whole.
    s.store->PurchaseNoAds();
    EXPECT_EQ(s.LastText(), "Gagal membeli Bebas Iklan. Tidak dapat terhubung ke internet!!");
    s.store->PurchaseBundle(*FindBundle("griya.bundle.juragan"));
    EXPECT_EQ(s.LastText(), "Gagal membeli Paket Juragan Kost, Tidak dapat terhubung ke internet!!");
    s.store->PurchaseBundle(*FindBundle("griya.bundle.kamar"));
    // The money is gone without a Confirm, unlike in the promotion test, where an item already
    // owned makes the purchase ask first.
    EXPECT_EQ(s.g.MoneyBalance(), 1000000 - 250000) << "a money bundle needs no internet";
    EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Kayu"), 1);
}

TEST(StoreMenu, SkinConfirmedPaidAndAskedAgainIsOwned) {
    StoreGame s;
    s.SetWallets(1000000, 0);
    s.store->Show(1);
    ASSERT_EQ(s.store->ListedSkins.size(), 3u);
    const GameProduct& batik = *FindProduct("Skin_Batik");
    // The second argument tells a vehicle from a skin: false here, true for the car in the
    // shortfall cases.
    s.store->PurchaseSkin(batik, false);
    EXPECT_EQ(s.LastTitle(), "Kemeja Batik");
    EXPECT_EQ(s.LastText(), "Beli Kemeja Batik Seharga " +
                                Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(int64_t{250000}) + " ?");
    s.Confirm();
    EXPECT_EQ(s.LastTitle(), "Pembelian Berhasil");
    EXPECT_EQ(s.LastText(), "Berhasil Membeli Skin Kemeja Batik, Cek Di Lemari Di Rumah Ya!");
    EXPECT_EQ(s.g.MoneyBalance(), 750000);
    EXPECT_EQ(s.store->ListedSkins.size(), 3u) << "a purchase rebuilds no panel";
    // The open list still shows the skin just bought, so it can be asked for again. The refusal
    // must leave the balance at 750000.
    s.store->PurchaseSkin(batik, false);
    s.Confirm();
    EXPECT_EQ(s.LastText(), "Gagal Membeli Skin Kemeja Batik, Kamu Sudah Memiliki Skin Ini!");
    EXPECT_FALSE(s.HasTopUp()) << "no top-up for an owned skin";
    EXPECT_EQ(s.g.MoneyBalance(), 750000);
    // Opening the panel again builds the list afresh and leaves out the owned skin, so three
    // entries become two.
    s.store->Show(1);
    EXPECT_EQ(s.store->ListedSkins.size(), 2u);
}

TEST(StoreMenu, ShortfallsOpenTheirTopUpPanel) {
    StoreGame s;
    s.SetWallets(0, 0);
    // Each row buys something too dear for empty wallets. The panel is the one the top-up must
    // lead to: 2 when diamonds are short, 3 when money is.
    struct Case {
        const char* what;
        std::function<void()> buy;
        std::string text;
        int panel;
    } cases[] = {
        {"a diamond skin",
         [&] {
             s.store->PurchaseSkin(*FindProduct("Skin_Kebaya"), false);
             s.Confirm();
         },
         "Gagal Membeli Skin Kebaya, Berlianmu Tidak Cukup!", 2},
        {"a money vehicle",
         [&] {
             s.store->PurchaseSkin(*FindProduct("Car_Mobil_Kijang"), true);
             s.Confirm();
         },
         "Gagal Membeli Motor Mobil Keluarga, Uangmu Tidak Cukup!", 3},
        {"money for diamonds",
         [&] {
             s.store->ExchangeMoney(*FindProduct("Money_100K"));
             s.Confirm();
         },
         "Gagal menukarkan uang, Berlianmu tidak cukup!!", 2},
    };
    for (const auto& c : cases) {
        // Puts the store back on panel 1 each round, so that reaching 2 or 3 can only come from
        // the top-up press and not from the round before.
        s.store->Show(1);
        c.buy();
        EXPECT_EQ(s.LastTitle(), "Pembelian Gagal") << c.what;
        EXPECT_EQ(s.LastText(), c.text) << c.what;
        ASSERT_TRUE(s.HasTopUp()) << c.what;
        EXPECT_FALSE(s.Last()->Button2->gameObject().activeSelf()) << c.what << ": no \"Batal\"";
        // The same helper now presses the failure popup's first button, which is the top-up and no
        // longer a confirmation.
        s.Confirm();
        EXPECT_EQ(s.store->CurrentPanelIdx, c.panel) << c.what;
    }
}

TEST(StoreMenu, APremiumPlayerSeesNoPriceOrButton) {
    StoreGame s;
    s.store->Show(4);
    EXPECT_EQ(s.store->NoAdsInfoText->text, "Hapus Semua Iklan Secara Permanen");
    EXPECT_EQ(s.store->NoAdsPriceText->text, "Rp29.000");
    EXPECT_TRUE(s.store->NoAdsPurchaseBtn->gameObject().activeSelf());
    s.user->IsPremiumUser = true;
    // Changing the flag alone is not expected to redraw anything; the panel takes it up when it is
    // shown again.
    s.store->Show(4);
    EXPECT_EQ(s.store->NoAdsInfoText->text,
              "Anda Adalah User Premium, Nikmati Kenikmatan Bermain Game Tanpa Iklan :))");
    // The label's parent is checked because hiding a parent leaves the child's own activeSelf
    // true.
    EXPECT_FALSE(s.store->NoAdsPriceText->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(s.store->NoAdsPurchaseBtn->gameObject().activeSelf());
}

TEST(StorePromotion, OfferedHalfASecondAfterTheStartOfAGamePlayedBefore) {
    struct Case {
        const char* what;
        bool phone;
        bool returning;
        bool offered;
    } cases[] = {
        {"the phone's run, a game played before", true, true, true},
        {"the phone's run, a new game: the welcome panel's flag", true, false, false},
        {"a development run", false, true, false},
    };
    for (const auto& c : cases) {
        StateFixture f;
        // A static hook, so it is set before the boot that consults it. The value is copied into
        // the lambda and does not refer to the loop's row.
        MarketPromotionMenu::OfferAtStart = [phone = c.phone] { return phone; };
        f.BootIntoGameScene(c.returning);
        auto* promo = Instance::Get<MarketPromotionMenu>();
        // 0.3 and then 0.4 more seconds bracket the half-second mark: nothing may show at 0.3, and
        // the offer is due by 0.7.
        f.h.RunSeconds(0.3f);
        EXPECT_FALSE(promo->Active) << c.what << ": not before half a second";
        f.h.RunSeconds(0.4f);
        EXPECT_EQ(promo->Active, c.offered) << c.what;
        EXPECT_EQ(Instance::Get<Solvane::Data::OtherData>()->FirstOpen, !c.returning) << c.what << ": left as it was";
    }
}

TEST(StorePromotion, PicksAmongTheBundlesNotYetCounted) {
    StoreGame s;
    auto* promo = Instance::Get<MarketPromotionMenu>();
    s.user->PurchasedBundles = {{"griya.bundle.kamar", 1}};
    // The pick is drawn, so one matching result would prove little. If both bundles were equally
    // likely, five in a row would still come out right once in 32 runs.
    for (int draw = 0; draw < 5; ++draw) {
        promo->Show();
        ASSERT_EQ(promo->Shown, 1) << "the only candidate, every time";
        EXPECT_TRUE(promo->Pomotions[1].Menu->activeSelf());
        EXPECT_FALSE(promo->Pomotions[0].Menu->activeSelf());
        promo->Close();
    }
    // With no uncounted bundle left, the pick falls back to all of them instead of showing
    // nothing. Forty even draws miss one of the two bundles less than once in a billion runs.
    s.user->PurchasedBundles = {{"griya.bundle.kamar", 1}, {"griya.bundle.gaya", 2}};
    std::set<int> seen;
    for (int draw = 0; draw < 40; ++draw) {
        promo->Show();
        seen.insert(promo->Shown);
        promo->Close();
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1})) << "every bundle counted: drawn among all";
}

TEST(StorePromotion, BuyingClosesItAndOpensTheStoreOnBundles) {
    StoreGame s;
    s.SetWallets(0, 100);
    // Owning one item of the bundle beforehand is what brings up the "Tetap Beli?" question below.
    s.user->OwnedSkins.push_back("Skin_Kebaya");
    auto* promo = Instance::Get<MarketPromotionMenu>();
    promo->Show();
    promo->Purchase(*FindBundle("griya.bundle.gaya"));
    EXPECT_FALSE(promo->Active);
    EXPECT_TRUE(s.store->Active);
    EXPECT_EQ(s.store->CurrentPanelIdx, 0);
    EXPECT_EQ(s.LastTitle(), "Konfirmasi");
    EXPECT_EQ(s.LastText(), "Beberapa Item Dalam Paket Gaya Sudah Anda Miliki (Kebaya), Tetap Beli?");
    s.Confirm();
    // 100 diamonds less the bundle's 80 leave 20, and the purchase is entered once with a count of
    // 1.
    EXPECT_EQ(Instance::Get<Solvane::Data::CurrencyData>()->Diamond, 20);
    ASSERT_EQ(s.user->PurchasedBundles.size(), 1u);
    EXPECT_EQ(s.user->PurchasedBundles[0].bundleKey, "griya.bundle.gaya");
    EXPECT_EQ(s.user->PurchasedBundles[0].purchaseCount, 1);
    EXPECT_EQ(s.user->OwnedEmotes, std::vector<std::string>{"Emote_Silat"});
}

}  // namespace
}  // namespace griya::test
