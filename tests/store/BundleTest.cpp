// Bundles: what is still to be had, the text of what is not, normal and forced purchases,
// the grants, and the app store's grant before and after the bundle's counter exists.
#include <gtest/gtest.h>

#include <optional>

#include "tests/state/actions/ActionProbe.h"
#include "tests/store/StoreFixture.h"

namespace griya::test {
namespace {

using E = GameProduct::PurchaseError;

// The id names the product, as bundles list it and as refusal texts show it; the key is what
// OwnedSkins holds. Tests that mix them up would never find a skin owned.
const GameProduct& Skin(const std::string& id, const std::string& key) {
    return File<PlayerSkinProduct>(id, [&](auto& p) { p.Key = key; });
}

// The prices are fixed at 1000 money and 10 diamonds, and the wallet sums in the tests below are
// chosen around them. The bundle is returned unregistered; AddBundle does that.
ItemBundle Bundle(const std::string& key, std::vector<std::string> items, std::vector<std::string> products) {
    ItemBundle b;
    b.Name = "Paket " + key;
    b.IAPKey = key;
    b.MoneyPrice = 1000;
    b.DiamondPrice = 10;
    for (auto& i : items) b.Products.emplace_back(i);
    for (auto& p : products) b.SpecialProducts.emplace_back(p);
    return b;
}

// Owned skins are what cannot be bought here. For {A, New, B, C} the fresh New is passed over, A
// and B are named, and C becomes "+1 lainnya". A single owned product is enough to make
// Purchasable() false, even beside a fresh one.
TEST(StoreBundles, UnpurchasableItemsNamesTwoAndCountsTheRest) {
    StoreFixture s;
    s.user->OwnedSkins = {"Default", "kA", "kB", "kC", "kD"};
    Skin("A", "kA");
    Skin("B", "kB");
    Skin("C", "kC");
    Skin("D", "kD");
    Skin("New", "kNew");
    struct Case {
        const char* what;
        std::vector<std::string> products;
        std::string text;
        bool purchasable;
    } cases[] = {
        {"nothing owned", {"New"}, "", true},
        {"none at all", {}, "", true},
        {"one", {"A", "New"}, "A", false},
        {"two", {"A", "B"}, "A, B", false},
        {"three", {"A", "New", "B", "C"}, "A, B, +1 lainnya", false},
        {"four", {"A", "B", "C", "D"}, "A, B, +2 lainnya", false},
    };
    for (const auto& c : cases) {
        // Each round reuses the key "T", so the checks go through the returned reference and not
        // through a lookup by key.
        const ItemBundle& b = AddBundle(Bundle("T", {}, c.products));
        EXPECT_EQ(b.UnpurchasableItems(), c.text) << c.what;
        EXPECT_EQ(b.Purchasable(), c.purchasable) << c.what;
    }
}

TEST(StoreBundles, OwnedSkinRefusesUntilForcedThenSkipsIt) {
    StoreFixture s;
    s.SetWallets(5000, 0);
    Skin("Owned", "Default");
    Skin("Fresh", "Skin_Batik");
    File<DiamondProduct>("Pack", [](auto& p) { p.Amount = 7; });
    const ItemBundle& b =
        AddBundle(Bundle("Paket_A", {"Bed_Kayu", "Bed_Kayu", "Bed_Kayu", "Fan_Meja"}, {"Owned", "Fresh", "Pack"}));
    // Left empty until the failure callback runs, which tells "not called" apart from an actual
    // error.
    std::optional<E> failed;
    b.Purchase(ItemCurrencyUsage::Money, nullptr, [&](E e) { failed = e; });
    EXPECT_EQ(failed, E::SomeItemUnpurchasable);
    EXPECT_EQ(s.MoneyLeft(), 5000) << "nothing taken";
    EXPECT_EQ(s.Count("Bed_Kayu"), 0);

    // Created after the refused purchase, so the single transaction counted below belongs to the
    // forced one.
    ActionProbe probe(s.f.store);
    bool ok = false;
    b.ForcePurchase(
        ItemCurrencyUsage::Money, [&] { ok = true; }, nullptr);
    EXPECT_TRUE(ok);
    // The full 1000 is taken although one of the products is skipped: a forced purchase gives no
    // discount for what the player already owns.
    EXPECT_EQ(s.MoneyLeft(), 4000);
    EXPECT_EQ(s.Count("Bed_Kayu"), 3) << "an item listed three times gives three units";
    EXPECT_EQ(s.Count("Fan_Meja"), 1);
    EXPECT_EQ(s.user->OwnedSkins, (std::vector<std::string>{"Default", "Skin_Batik"})) << "the owned skin skipped";
    EXPECT_EQ(s.DiamondsLeft(), 7);
    EXPECT_EQ(probe.Transactions().size(), 1u) << "payment and every grant stored together";
    EXPECT_TRUE(s.user->PurchasedBundles.empty()) << "the menus count a confirmed purchase, not the bundle";
}

// 999 money and 9 diamonds are each one short of the price, and 10 diamonds match it exactly, so
// both sides of the comparison are tried.
TEST(StoreBundles, ShortfallsByWallet) {
    StoreFixture s;
    s.SetWallets(999, 9);
    const ItemBundle& b = AddBundle(Bundle("Paket_B", {"Bed_Kayu"}, {}));
    std::optional<E> failed;
    b.Purchase(ItemCurrencyUsage::Money, nullptr, [&](E e) { failed = e; });
    EXPECT_EQ(failed, E::NotEnoughMoney);
    b.Purchase(ItemCurrencyUsage::Diamond, nullptr, [&](E e) { failed = e; });
    EXPECT_EQ(failed, E::NotEnoughDiamond);
    EXPECT_EQ(s.Count("Bed_Kayu"), 0);
    s.SetWallets(999, 10);
    // Still holds NotEnoughDiamond from the call above; without the reset the check for no failure
    // could not pass.
    failed.reset();
    b.Purchase(ItemCurrencyUsage::Diamond, nullptr, [&](E e) { failed = e; });
    EXPECT_FALSE(failed);
    EXPECT_EQ(s.DiamondsLeft(), 0) << "an exact balance buys";
    EXPECT_EQ(s.Count("Bed_Kayu"), 1);
}

TEST(StoreBundles, ImmediateGrantAddsPacksAgainWithoutAPopup) {
    StoreFixture s;
    s.SetWallets(0, 0);
    File<DiamondProduct>("Pack", [](auto& p) { p.Amount = 40; });
    const ItemBundle& b = AddBundle(Bundle("Paket_C", {}, {"Pack"}));
    const size_t before = s.PopupCount();
    // Both wallets are empty and the grant still comes, so this path charges nothing. Two calls
    // add 40 each, which gives 80: it does not ask whether the bundle was granted before.
    b.PurchaseImmediate();
    b.PurchaseImmediate();
    EXPECT_EQ(s.DiamondsLeft(), 80);
    EXPECT_EQ(s.PopupCount(), before);
}

TEST(StoreBundles, StoreGrantGivesItemsAndPacksOnlyBeforeTheCounter) {
    StoreFixture s;
    s.SetWallets(0, 0);
    File<DiamondProduct>("Pack", [](auto& p) { p.Amount = 40; });
    Skin("Fresh", "Skin_Batik");
    const ItemBundle& b = AddBundle(Bundle("Paket_D", {"Bed_Kayu"}, {"Pack", "Fresh"}));
    b.OnIAPProductPurchased();
    EXPECT_EQ(s.Count("Bed_Kayu"), 1);
    EXPECT_EQ(s.DiamondsLeft(), 40);
    EXPECT_EQ(s.LastTitle(), "Pembelian Berhasil");
    // The message puts the bundle's name after "Membeli"; the word "Paket" comes from the Bundle
    // helper's name, "Paket Paket_D".
    EXPECT_EQ(s.LastText(), "Berhasil Membeli Paket Paket_D!!");
    // The store's grant leaves the counter to its caller. From here on the bundle counts as
    // purchased once, and that changes what the next grant hands out.
    CountBundlePurchase("Paket_D");
    ASSERT_EQ(s.user->PurchasedBundles.size(), 1u);
    EXPECT_EQ(s.user->PurchasedBundles[0].purchaseCount, 1);
    // Back to the starting skin, so the Skin_Batik found below can only come from the second
    // grant.
    s.user->OwnedSkins = {"Default"};
    b.OnIAPProductPurchased();
    EXPECT_EQ(s.Count("Bed_Kayu"), 1) << "no items once counted";
    EXPECT_EQ(s.DiamondsLeft(), 40) << "no currency packs once counted";
    EXPECT_EQ(s.user->OwnedSkins, (std::vector<std::string>{"Default", "Skin_Batik"})) << "other products still come";
    CountBundlePurchase("Paket_D");
    EXPECT_EQ(s.user->PurchasedBundles[0].purchaseCount, 2);
}

TEST(StoreBundles, TheShippedBundlesNameRealItemsAndProducts) {
    StoreFixture s;
    // With an empty list the loop would check nothing and the test would still pass.
    ASSERT_FALSE(AllBundles().empty());
    for (const ItemBundle* b : AllBundles()) {
        // A null asset means the bundle names a key that no file answers to; the message gives the
        // bundle and that key.
        for (const auto& i : b->Products) EXPECT_NE(i.get(), nullptr) << b->IAPKey << ": " << i.key();
        for (const auto& p : b->SpecialProducts) EXPECT_NE(p.get(), nullptr) << b->IAPKey << ": " << p.key();
    }
}

}  // namespace
}  // namespace griya::test
