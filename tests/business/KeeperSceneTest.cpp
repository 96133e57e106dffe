// The keepers as placed in the gameplay scene: paired with the counter and the stalls, switched
// on by their first hire, and bound again from the site record after a restart.
#include <gtest/gtest.h>

#include "business/keeper/KeeperRoster.h"
#include "business/keeper/SatpamNpc.h"
#include "business/sitelink/SiteBusinessLink.h"
#include "business/warung/PenjagaWarung.h"
#include "business/warung/Warung.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KostClock.h"
#include "state/startup/GameInit.h"
#include "tenants/counter/Loket.h"
#include "tests/state/StateFixture.h"

namespace griya::test {
namespace {

struct Game {
    explicit Game(std::shared_ptr<engine::data::MemoryStore> kept = nullptr) {
        if (kept) f.KeepStore(kept);
        f.BootIntoGameScene(false);
    }
    StateFixture f;
};

KeeperRoster* Roster() { return engine::Runtime::Current().FindObjectOfType<KeeperRoster>(true); }

TEST(KeepersInTheGame, PairedHiredByTheSceneEventAndBoundAgainAfterARestart) {
    std::shared_ptr<engine::data::MemoryStore> store;
    int hiredUntil = 0;
    {
        Game g;
        KeeperRoster* roster = Roster();
        ASSERT_TRUE(roster);
        ASSERT_EQ(roster->PenjagaLoket.size(), 1u);
        ASSERT_EQ(roster->PenjagaWarung.size(), 2u);
        SatpamNpc* satpam = roster->PenjagaLoket[0].get();
        PenjagaWarungNpc* penjaga = roster->PenjagaWarung[0].get();
        ASSERT_TRUE(satpam && penjaga);
        Loket* loket = satpam->loket.get();
        ASSERT_TRUE(loket);
        EXPECT_EQ(dynamic_cast<SatpamNpc*>(loket->Satpam.get()), satpam);
        ASSERT_TRUE(penjaga->warung);
        EXPECT_EQ(penjaga->warung->PenjagaWarung.get(), penjaga);
        EXPECT_FALSE(satpam->gameObject().activeSelf()) << "not hired in a new game";
        EXPECT_FALSE(loket->HasNPC());
        EXPECT_GT(satpam->agent->stoppingDistance, 0.0f);
        KavlingManager* site = KavlingManager::Main();
        ASSERT_TRUE(site && site->Data);
        site->UnlockPenjagaLoket1();
        site->UnlockPenjagaWarung1();
        hiredUntil = KostClock::Day() + 14;
        EXPECT_TRUE(satpam->gameObject().activeSelf());
        EXPECT_EQ(satpam->CurrentState(), &satpam->stateJalanIdle);
        EXPECT_EQ(satpam->EndContractDay, hiredUntil);
        EXPECT_TRUE(loket->HasNPCWorking());
        EXPECT_EQ(penjaga->CurrentState(), &penjaga->stateJalan2);
        EXPECT_TRUE(penjaga->warung->HasNPCWorking());
        g.f.h.RunSeconds(5.0f);
        EXPECT_TRUE(satpam->agent->isOnNavMesh()) << "walks the site's navmesh";
        store = g.f.store;
    }
    Game g(store);
    KeeperRoster* roster = Roster();
    ASSERT_TRUE(roster);
    SatpamNpc* satpam = roster->PenjagaLoket[0].get();
    ASSERT_TRUE(satpam);
    EXPECT_TRUE(satpam->gameObject().activeSelf()) << "hired in the record";
    EXPECT_EQ(satpam->EndContractDay, hiredUntil);
    EXPECT_FALSE(satpam->IsGoingHome());
    EXPECT_TRUE(roster->PenjagaWarung[0]->gameObject().activeSelf());
    EXPECT_FALSE(roster->PenjagaWarung[1]->gameObject().activeSelf());
}

}  // namespace
}  // namespace griya::test
