// The orders of the site's scene lists that saved games rely on (content/site/README.md):
// plots A, B, C in that order with a price each, every plot's rooms <Block>1.. in list order
// on two floors of four, and a room price entry for every room index.
#include <gtest/gtest.h>

#include "engine/content/Definitions.h"
#include "tests/site/SiteFixture.h"

namespace griya::test {
namespace {

TEST(SiteContent, SceneListsKeepTheSavedOrder) {
    SiteGame g;
    KavlingManager& m = g.BuildSite();
    const std::vector<std::string> blocks = {"A", "B", "C"};
    ASSERT_EQ(m.Kavlings.size(), blocks.size());
    ASSERT_EQ(m.KavlingUnlockPrices.size(), blocks.size()) << "a price for every plot index";
    EXPECT_EQ(m.KavlingUnlockPrices[0], 0);
    for (size_t i = 0; i < blocks.size(); ++i) {
        Kavling& plot = *m.Kavlings[i];
        EXPECT_EQ(plot.Block, blocks[i]);
        EXPECT_EQ(plot.gameObject().name, "Kavling_" + blocks[i]);
        ASSERT_EQ(plot.Kost.size(), 8u) << plot.Block;
        for (size_t r = 0; r < plot.Kost.size(); ++r) {
            KamarKost& room = *plot.Kost[r];
            const std::string address = blocks[i] + std::to_string(r + 1);
            EXPECT_EQ(room.gameObject().name, address) << "the object is named after its place in the list";
            EXPECT_EQ(room.KostIdx, static_cast<int>(r));
            EXPECT_EQ(room.FloorLevel, r < 4 ? 0 : 1) << address;
            if (r < 4) {
                EXPECT_EQ(room.UpperKost.get(), plot.Kost[r + 4].get()) << address;
            }
            ASSERT_TRUE(room.HasPriceEntry()) << address;
            EXPECT_TRUE(room.FurnitureController && room.SkinController && room.InnerAreaCol && room.AreaCol &&
                        room.TenantSpawnPoint && room.NomorKostText)
                << address;
        }
    }
    const KostUpgradePrice* prices = engine::content::Definitions<KostUpgradePrice>::Shared().Find("Kost_Standar");
    ASSERT_NE(prices, nullptr);
    EXPECT_EQ(prices->Prices.size(), 8u);
    for (size_t i = 1; i < prices->Prices.size(); ++i)
        EXPECT_GT(prices->Prices[i].UnlockPrice, prices->Prices[i - 1].UnlockPrice) << "later rooms cost more";
}

}  // namespace
}  // namespace griya::test
