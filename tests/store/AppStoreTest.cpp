// The purchase bridge over the local app store: prices and receipts only from a ready store
// and while online, the player's buy/cancel dialog, the grants of a completed purchase in
// order, callbacks that end with their own purchase, and receipts kept in the data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/AppStore.h"
#include "tests/store/StoreFixture.h"

namespace griya::test {
namespace {

using engine::platform::LocalAppStore;

// A "-" is what the bridge answers when it has no price to show, whether the key is unknown or the
// device is offline.
TEST(StoreBridge, PricesAreTheStoresWhileOnlineAndReady) {
    StoreFixture s;
    EXPECT_EQ(s.iap->GetProductPrice("griya.diamond.50"), "Rp15.000");
    EXPECT_EQ(s.iap->GetProductPrice("griya.unknown"), "-");
    // The key priced just above is asked again after the connection drops, so a price that was
    // once shown is not served again from an earlier answer.
    engine::platform::Platform::Current().reachability->SetReachable(false);
    EXPECT_EQ(s.iap->GetProductPrice("griya.diamond.50"), "-") << "offline";
    EXPECT_EQ(s.iap->GetProductPrice("griya.noads"), "-");
}

TEST(StoreBridge, AStoreThatFailedToStartSellsNothing) {
    StoreFixture s(/*storeAvailable=*/false);
    EXPECT_TRUE(s.f.h.LogContains("Error initializing IAP because of PurchasingUnavailable."));
    EXPECT_EQ(s.iap->GetProductPrice("griya.diamond.50"), "-");
    EXPECT_FALSE(s.iap->IsProductPurchased("griya.noads"));
    int failed = 0, done = 0;
    // No frame is stepped and no button pressed before the checks, so the failure callback must
    // run inside HandlePurchase itself.
    s.iap->HandlePurchase(
        "griya.diamond.50", [&] { ++done; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(done, 0);
}

// One store key is listed both as a product and as a bundle, so a single confirmed payment has to
// trigger two grants and still a single completion.
TEST(StoreBridge, APurchaseGrantsProductThenBundleThenCompletesOnce) {
    StoreFixture s;
    s.SetWallets(0, 0);
    std::vector<std::string> order;
    File<DiamondProduct>("Pack_Shared", [](auto& p) {
        p.ProductIAPKey = "griya.diamond.50";
        p.Amount = 50;
    });
    ItemBundle b;
    b.Name = "Paket Sama";
    b.IAPKey = "griya.diamond.50";
    b.Products.emplace_back("Bed_Kayu");
    AddBundle(b);
    s.iap->InAppProducts = {engine::content::Asset<GameProduct>("Pack_Shared")};
    s.iap->InAppBundles = {engine::content::Asset<ItemBundle>("griya.diamond.50")};
    int done = 0;
    // The completion writes down both counts at the moment it runs: "50/1" means 50 diamonds and
    // one bed were already there. A completion that came before the bundle's grant would have
    // written "50/0".
    s.iap->HandlePurchase(
        "griya.diamond.50",
        [&] {
            ++done;
            order.push_back(std::to_string(s.DiamondsLeft()) + "/" + std::to_string(s.Count("Bed_Kayu")));
        },
        nullptr);
    EXPECT_EQ(s.LastTitle(), "Konfirmasi Pembelian");
    // The key matches both lists, and the dialog takes its name from the bundle, not from
    // Pack_Shared.
    EXPECT_EQ(s.LastText(), "Beli Paket Sama Seharga Rp15.000?");
    ASSERT_TRUE(s.Press());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(order, std::vector<std::string>{"50/1"}) << "both grants before the completion";
    const auto popups = s.Popups();
    // The confirmation and the two success messages make three. The check also guards the index
    // below, since size() is unsigned and size() - 2 would wrap round on a shorter list.
    ASSERT_GE(popups.size(), 3u);
    EXPECT_EQ(popups[popups.size() - 2].text,
              "Berhasil Membeli Pack_Shared, 50 Berlian Telah Ditambahkan Ke Tabungan Kamu!");
    EXPECT_EQ(popups.back().text, "Berhasil Membeli Paket Sama!!");
    // Consumable: bought again at once, no receipt kept.
    EXPECT_FALSE(s.iap->IsProductPurchased("griya.diamond.50"));
}

TEST(StoreBridge, CallbacksEndWithTheirOwnPurchase) {
    StoreFixture s;
    int doneA = 0, failedA = 0, doneB = 0;
    s.iap->HandlePurchase(
        "griya.diamond.50", [&] { ++doneA; }, [&] { ++failedA; });
    ASSERT_TRUE(s.Press(/*confirm=*/false)) << "the player cancels";
    EXPECT_EQ(failedA, 1);
    // A redelivered purchase of the same product, and another product bought later: the
    // cancelled purchase's completion is gone.
    s.iap->ProcessPurchase("griya.diamond.50");
    // If the cancelled purchase had left its completion behind, the redelivery above or this
    // second purchase would raise doneA to 1. A failure callback run twice would show in failedA.
    s.iap->HandlePurchase(
        "griya.diamond.150", [&] { ++doneB; }, nullptr);
    ASSERT_TRUE(s.Press());
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(failedA, 1);
    EXPECT_EQ(doneB, 1);
    // Closing the dialog is a cancel too.
    int failedC = 0;
    s.iap->HandlePurchase("griya.diamond.50", nullptr, [&] { ++failedC; });
    ASSERT_TRUE(s.CloseLast());
    EXPECT_EQ(failedC, 1);
}

TEST(StoreBridge, ReceiptsAreKeptInTheDataFolderAndRestored) {
    // The process id in the folder name keeps test processes that run at the same time from
    // reading each other's receipts.
    const auto dir = std::filesystem::temp_directory_path() / ("griya_store_receipts_" + std::to_string(::getpid()));
    // A receipt left by an earlier run with the same id would make the product count as bought
    // before the test buys it.
    std::filesystem::remove_all(dir);
    const auto file = dir / "store_receipts.json";
    {
        StoreFixture s;
        engine::platform::Platform::Current().appStore = std::make_shared<LocalAppStore>(file);
        // The fixture was built with another store, so the bridge is started again after the swap
        // to work against the one that keeps its receipts in the file.
        s.iap->Start();
        s.iap->InAppProducts = {engine::content::Asset<GameProduct>("NoAds")};
        s.iap->HandlePurchase(*FindProduct("NoAds"));
        ASSERT_TRUE(s.Press());
        EXPECT_TRUE(s.user->IsPremiumUser);
        EXPECT_TRUE(s.iap->IsProductPurchased("griya.noads"));
        // Checked while the game and the store still exist, so the receipt must be written with
        // the purchase and not at shutdown.
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    {
        // The first fixture is gone by now, and the receipt file is what links the two runs.
        StoreFixture s;
        engine::platform::Platform::Current().appStore = std::make_shared<LocalAppStore>(file);
        s.iap->Start();
        s.iap->InAppProducts = {engine::content::Asset<GameProduct>("NoAds")};
        EXPECT_TRUE(s.iap->IsProductPurchased("griya.noads")) << "a new run reads the receipt";
        EXPECT_FALSE(s.user->IsPremiumUser) << "a new game";
        // The receipt alone does not make the player premium; the grant comes with this call,
        // which looks for the product in the list set above.
        s.iap->RestorePurchase();
        EXPECT_TRUE(s.user->IsPremiumUser) << "the restore grants it again";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace griya::test
