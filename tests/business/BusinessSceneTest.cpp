// The stalls as placed in the gameplay scene: bound to the site record's stall entries, serving
// the plots, cooking from the stall menu, and keeping their stock over a restart.
#include <gtest/gtest.h>

#include "business/laundry/Laundry.h"
#include "business/sitelink/SiteBusinessLink.h"
#include "business/warung/Warung.h"
#include "business/warung/WarungMenu.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Button.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "state/currency/Money.h"
#include "state/startup/GameInit.h"
#include "tests/state/StateFixture.h"

namespace griya::test {
namespace {

// The gameplay scene on a given store (a restart keeps the store).
struct Game {
    explicit Game(std::shared_ptr<engine::data::MemoryStore> kept = nullptr) {
        if (kept) {
            f.store = kept;
            GameInit::Store() = kept;
        }
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        f.Boot();
        f.h.Step(1);
        std::string error;
        EXPECT_TRUE(engine::content::BuildScene("Game", error)) << error;
        f.h.Step(3);
    }
    StateFixture f;
};

std::vector<Warung*> Stalls() {
    auto* link = engine::Runtime::Current().FindObjectOfType<SiteBusinessLink>();
    std::vector<Warung*> out;
    if (link)
        for (auto& w : link->Warungs) out.push_back(w.get());
    return out;
}

TEST(BusinessInTheGame, StallsAreBoundToTheSiteRecordAndKeepTheirStockOverARestart) {
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        Game g;
        auto* link = engine::Runtime::Current().FindObjectOfType<SiteBusinessLink>();
        ASSERT_TRUE(link && link->Bound());
        auto stalls = Stalls();
        ASSERT_EQ(stalls.size(), 2u);
        KavlingManager* site = KavlingManager::Main();
        ASSERT_TRUE(site && site->Data);
        ASSERT_GE(site->Data->Warung.size(), 2u);
        EXPECT_EQ(stalls[0]->Data, &site->Data->Warung[0]);
        EXPECT_EQ(site->Kavlings[0]->Warung.get(), &stalls[0]->gameObject()) << "stall A serves plot A";
        EXPECT_TRUE(stalls[0]->Opened());
        ASSERT_EQ(stalls[0]->Stocks.size(), 3u);

        Money::Set(50000);
        stalls[0]->Interact();
        auto* menu = engine::Runtime::Current().FindObjectOfType<WarungMenu>();
        ASSERT_TRUE(menu && menu->Active);
        ASSERT_EQ(menu->listCookingUi.size(), 3u);
        EXPECT_EQ(stalls[0]->CheckIDRefWarungIsPlayerInsideVar(), 1);
        ASSERT_TRUE(menu->listCookingUi[2]->buttonMasak);
        menu->listCookingUi[2]->buttonMasak->onClick.Invoke();  // Es Teh
        EXPECT_EQ(Money::Main().Balance(), 48000);
        g.f.h.RunSeconds(3.5f, 0.05f);
        EXPECT_EQ(stalls[0]->StockOf("EsTeh"), 1);
        ASSERT_TRUE(menu->buttonTutup);
        menu->buttonTutup->onClick.Invoke();
        EXPECT_FALSE(stalls[0]->Opened());
        menu->Close();
        EXPECT_EQ(stalls[0]->CheckIDRefWarungIsPlayerInsideVar(), 0);
        store = g.f.store;
    }
    Game again(store);
    auto stalls = Stalls();
    ASSERT_EQ(stalls.size(), 2u);
    EXPECT_EQ(stalls[0]->StockOf("EsTeh"), 1);
    EXPECT_FALSE(stalls[0]->Opened());
    EXPECT_TRUE(stalls[1]->Opened());
}

TEST(BusinessInTheGame, LaundryBoughtAtItsSignJoinsTheSiteRecordAndComesBackAfterARestart) {
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        Game g;
        auto& rt = engine::Runtime::Current();
        auto* sign = rt.FindObjectOfType<LaundryUnlockSign>();
        ASSERT_TRUE(sign && sign->Laundry);
        Laundry* laundry = sign->Laundry.get();
        EXPECT_FALSE(laundry->gameObject().activeSelf()) << "locked in a new game";
        KavlingManager* site = KavlingManager::Main();
        ASSERT_TRUE(site && site->Data);
        EXPECT_TRUE(site->Data->Laundry.empty());
        EXPECT_EQ(site->Kavlings[0]->Laundry.get(), &laundry->gameObject());
        Money::Set(499999);
        EXPECT_FALSE(sign->Buy());
        Money::Set(1500000);
        ASSERT_TRUE(sign->Buy());
        EXPECT_EQ(Money::Main().Balance(), 1000000);
        ASSERT_EQ(site->Data->Laundry.size(), 1u);
        EXPECT_EQ(laundry->Data, &site->Data->Laundry[0]) << "the laundry now keeps its state in the site record";
        EXPECT_EQ(site->Data->Laundry[0].Machines, (std::vector<std::string>{kDefaultMachineKey}));
        EXPECT_TRUE(laundry->gameObject().activeSelf());
        ASSERT_TRUE(laundry->mesinCuciList[1]->Buy());
        EXPECT_EQ(site->Data->Laundry[0].Machines.size(), 2u);
        laundry->ToggleOpenState(false);
        store = g.f.store;
    }
    Game again(store);
    auto* sign = engine::Runtime::Current().FindObjectOfType<LaundryUnlockSign>();
    ASSERT_TRUE(sign && sign->Laundry);
    Laundry* laundry = sign->Laundry.get();
    EXPECT_TRUE(laundry->gameObject().activeSelf());
    EXPECT_FALSE(laundry->IsOpen());
    EXPECT_EQ(laundry->OwnedCount(), 2);
    EXPECT_FALSE(sign->Interactable());
}

}  // namespace
}  // namespace griya::test
