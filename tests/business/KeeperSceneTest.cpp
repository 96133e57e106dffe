// The keepers as placed in the gameplay scene: paired with the counter and the stalls, switched
// on by their first hire, and bound again from the site record after a restart.
#include <gtest/gtest.h>

#include <functional>

#include "business/keeper/KeeperRoster.h"
#include "business/keeper/SatpamNpc.h"
#include "business/sitelink/SiteBusinessLink.h"
#include "business/warung/PenjagaWarung.h"
#include "business/warung/Warung.h"
#include "business/warung/WarungMenu.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/ui/PopupMenu.h"
#include "engine/base/Time.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KostClock.h"
#include "state/actions/Actions.h"
#include "state/currency/Money.h"
#include "state/startup/GameInit.h"
#include "tenants/counter/Loket.h"
#include "tenants/npc/Tenant.h"
#include "tenants/spawn/SpawnerTenantManager.h"
#include "tests/state/StateFixture.h"
#include "tests/support/UiDriver.h"
#include "world/clock/DayNightSystem.h"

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

// The popups shown so far, oldest first.
std::vector<PopupMenu*> Popups() { return engine::Runtime::Current().FindObjectsOfType<PopupMenu>(); }

// The stall keeper's renewal from the stall menu: the button asks for the price first and
// charges nothing; "Perbarui" charges exactly that price once; short of money it is refused
// with its own texts and nothing changes.
TEST(KeepersInTheGame, TheStallKeepersRenewalAsksItsPriceThenChargesIt) {
    Game g;
    ASSERT_TRUE(griya::state::RunEncoded(R"(UnlockStallKeeper {"Stall":0})").ok());
    KeeperRoster* roster = Roster();
    ASSERT_TRUE(roster);
    PenjagaWarungNpc* keeper = roster->PenjagaWarung[0].get();
    ASSERT_TRUE(keeper && keeper->warung);
    Warung* stall = keeper->warung.get();
    keeper->EndContractDay = KostClock::Day() + 5;  // fewer than 8 days left: renewable
    const int price = 9 * (1000000 / 14);           // (14 - 5) x (1,000,000 / 14)
    struct Case {
        std::string what;
        int64_t money;
        std::string title, text;  // the popup after "Perbarui"
        int64_t charged;
        int endDay;  // days from today
    };
    const Case cases[] = {
        {"one short", price - 1, "Gagal", "Gagal memperbarui kontrak penjaga warung, uangmu tidak cukup", 0, 5},
        {"the price exactly", price, "Berhasil", "Kontrak penjaga warung berhasil diperbarui sampai 14 hari!", price,
         14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Money::Set(c.money);
        stall->Interact();
        auto* menu = engine::Runtime::Current().FindObjectOfType<WarungMenu>();
        ASSERT_TRUE(menu && menu->Active);
        const size_t before = Popups().size();
        ASSERT_TRUE(engine::ui::ClickPath("Canvas/WarungMenu/Panel/Perpanjang"));
        auto shown = Popups();
        ASSERT_EQ(shown.size(), before + 1);
        PopupMenu* ask = shown.back();
        EXPECT_EQ(ask->TitleText->text, "Perbarui Kontrak");
        EXPECT_EQ(ask->InfoText->text, "Perpanjang kontrak penjaga warung sampai 14 hari seharga " +
                                           Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(price) + "?");
        EXPECT_EQ(Money::Main().Balance(), c.money) << "nothing charged before the confirmation";
        EXPECT_EQ(keeper->EndContractDay, KostClock::Day() + 5);
        const size_t transactions = g.f.store->Transactions().size();
        ask->Button1->onClick.Invoke();  // "Perbarui"
        shown = Popups();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back()->TitleText->text, c.title);
        EXPECT_EQ(shown.back()->InfoText->text, c.text);
        EXPECT_EQ(Money::Main().Balance(), c.money - c.charged);
        EXPECT_EQ(keeper->EndContractDay, KostClock::Day() + c.endDay);
        EXPECT_EQ(g.f.store->Transactions().size() - transactions, c.charged ? 1u : 0u) << "one save group";
        shown.back()->Button2->onClick.Invoke();  // "Batal"
        g.f.h.Step(1);
        if (menu->Active) menu->Close();
    }
    EXPECT_EQ(KavlingManager::Main()->Data->Warung[0].PenjagaWarungEndOfContractDay, KostClock::Day() + 14);
}

// Each first hire run by its text, as a mission, a gift code or the store would run it, in
// a new game; within one game day, with nobody pressing anything, the counter keeper takes a
// tenant in from the booth, the first stall's keeper serves that resident his order, and the
// second stall's keeper is on his rounds.
TEST(KeepersInTheGame, EachFirstHireRunsFromItsTextAndTheKeepersWorkWithinAGameDay) {
    Game g;
    KeeperRoster* roster = Roster();
    ASSERT_TRUE(roster);
    ASSERT_EQ(roster->PenjagaWarung.size(), 2u);
    SatpamNpc* satpam = roster->PenjagaLoket[0].get();
    KavlingData& site = *KavlingManager::Main()->Data;
    for (const char* text :
         {"HireCounterKeeper {}", R"(UnlockStallKeeper {"Stall":0})", R"(UnlockStallKeeper {"Stall":1})"}) {
        const engine::Status s = griya::state::RunEncoded(text);
        EXPECT_TRUE(s.ok()) << text << ": " << s.message();
    }
    EXPECT_TRUE(site.Loket[0].PenjagaLoketUnlocked);
    EXPECT_TRUE(site.Warung[0].PenjagaWarungUnlocked);
    EXPECT_TRUE(site.Warung[1].PenjagaWarungUnlocked);
    Loket* loket = satpam->loket.get();
    ASSERT_TRUE(loket && loket->HasNPCWorking());
    for (auto& keeper : roster->PenjagaWarung) {
        ASSERT_TRUE(keeper && keeper->warung);
        EXPECT_TRUE(keeper->warung->HasNPCWorking());
    }
    const float day = DayNightSystem::Main()->OneDayDuration;
    float spent = 0.0f;
    auto within = [&](const std::function<bool()>& done) {
        const float start = engine::Time::time;
        const bool ok = g.f.h.RunUntilGameTime(done, day - spent, 0.05f);
        spent += engine::Time::time - start;
        return ok;
    };

    // A tenant comes now (the spawner's wait is a matter of its interval) and queues.
    auto spawners = engine::Runtime::Current().FindObjectsOfType<SpawnerTenantManager>();
    ASSERT_FALSE(spawners.empty());
    spawners[0]->SpawnTenant(false);
    Tenant* resident = nullptr;
    bool fromBooth = false;
    ASSERT_TRUE(within([&] {
        fromBooth = fromBooth || loket->isAutoAcceptTenant;
        for (auto* t : engine::Runtime::Current().FindObjectsOfType<Tenant>())
            if (t->rentRoom) resident = t;
        return resident != nullptr;
    })) << "the counter keeper took nobody in";
    EXPECT_TRUE(fromBooth) << "taken in from the booth";

    // The resident wants a snack: the stall keeper of his plot cooks and serves it.
    Warung* stall = roster->PenjagaWarung[0]->warung.get();
    const int64_t before = Money::Main().Balance();
    resident->ChangeStateToNgantriJajanDiWarung();
    ASSERT_TRUE(within([&] { return stall->servesDone > 0; })) << "the stall keeper served nobody";
    EXPECT_GT(Money::Main().Balance(), before) << "the sale paid";
    EXPECT_FALSE(roster->PenjagaWarung[1]->IsGoingHome());
    EXPECT_TRUE(roster->PenjagaWarung[1]->warung->HasNPCWorking());
    EXPECT_LE(spent, day);
}

}  // namespace
}  // namespace griya::test
