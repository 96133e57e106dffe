/*
 * Sets up a stepped engine world where a stall or a laundry runs against tenants and a working
 * wallet. The game state boots first, the tenants' site is built on the same stepping harness, and
 * the site's own stall is then swapped for a Warung with its own record. AtFront and AtLaundry
 * take a tenant through renting a room, walking to the line and reaching its head, and only then
 * write what he asks for. The laundry is optional: AddLaundry has to run before AtLaundry, which
 * reads the laundry pointer it sets.
 */
#pragma once
// The tenants' small site with a real food stall on the stall line (in place of the tenants'
// stand-in), a stall menu without widgets, and the game state booted so the wallet works.
#include <memory>
#include <string>

// Benchmarks use the fixture without the test framework.
#ifndef GRIYA_FIXTURE_NO_GTEST
#include <gtest/gtest.h>
#define GRIYA_FIXTURE_CHECK(cond, what) EXPECT_TRUE(cond) << what
#else
// The condition is still evaluated here, but a false one is dropped without a message, so a
// benchmark goes on even when the tenant has not arrived.
#define GRIYA_FIXTURE_CHECK(cond, what) (void)(cond)
#endif

#include "business/laundry/Cashier.h"
#include "business/laundry/Laundry.h"
#include "business/warung/BrokerWarung.h"
#include "business/warung/PenjagaWarung.h"
#include "business/warung/Warung.h"
#include "business/warung/WarungMenu.h"
#include "engine/content/ContentRoot.h"
#include "state/currency/Money.h"
#include "tenants/npc/NpcTenantWarung.h"
#include "state/data/GameEvent.h"
#include "tests/state/StateFixture.h"
#include "tests/tenants/TenantFixture.h"

namespace griya::test {

// A keeper that is always on contract and reports the selling state when told.
class TestKeeper : public PenjagaWarungNpc {
public:
    bool selling = false;
    int strolls = 0;
    int daysLeft = 14;
    bool HasContract() const override { return true; }
    bool IsSelling() const override { return selling; }
    void ChangeStateToStateJalan2() override {
        selling = false;
        ++strolls;
    }
    int RemainingContractDays() const override { return daysLeft; }
};

// This is a base class and not a member so that the boot is finished before BusinessFixture's
// members are built; f takes s.h in its initializer and needs it ready.
struct BootedState {
    BootedState() {
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        s.Boot();
        s.h.Step(1);
    }
    StateFixture s;
};

class BusinessFixture : public BootedState {
public:
    TenantFixture f{s.h};
    Warung* stall = nullptr;
    WarungMenu* menu = nullptr;
    WarungData record;
    int stockSaves = 0;

    BusinessFixture() {
        // The old stall is destroyed, its pointer cleared and one step run before the new stall is
        // added, so the two are not set up on the line in the same step.
        engine::Destroy(f.stall);
        f.stall = nullptr;
        s.h.Step(1);
        stall = &AddStall(*f.stallLine, 1, record);
        auto* menuGo = engine::Runtime::Current().CreateGameObject("WarungMenu");
        menu = &menuGo->AddComponent<WarungMenu>();
        // Subscribed after AddStall has called InitStocks, so stockSaves starts at 0 and counts
        // later stock updates only.
        stall->OnRecipeStockUpdated.Add([this] { ++stockSaves; });
        s.h.Step(1);
    }

    static Warung& AddStall(TenantNgantriManager& line, int id, WarungData& rec) {
        auto& w = line.gameObject().AddComponent<Warung>();
        for (const char* k : {"NasiGoreng", "MieAyam", "EsTeh"}) w.Recipes.emplace_back(k);
        w.warungNgantriManager = &line;
        w.warungId = id;
        // Recipes, line and id are filled in before this call. The record is passed by address, so
        // the caller's WarungData should outlive the stall; the fixture uses its own member for
        // that.
        w.InitStocks(&rec);
        return w;
    }

    // A resident of room `room` standing at the stall's front, having ordered `order`.
    engine::Ref<Tenant> AtFront(const std::string& order, int room = 0, const std::string& name = "Budi") {
        engine::Ref<Tenant> t = f.MakeTenant({-8, 0, 6}, name);
        t->npcTenantWarung = &t->gameObject().AddComponent<NpcTenantWarung>();
        s.h.Step(1);
        t->GenerateNewData(true, f.site);
        f.rooms[room]->StartRent({t}, 100.0f);
        t->InsertRefDiTerimaSewaKos(t->rentData, f.rooms[room]);
        t->ChangeStateToDiTerimaSewaKos();
        t->ChangeStateToNgantriJajanDiWarung();
        const bool arrived = f.RunUntil(
            [&] { return t && t->CurrentState() == &t->stateMenungguBeliDiWarung && stall->FrontArrived(); }, 30.0f);
        GRIYA_FIXTURE_CHECK(arrived, "the tenant reaches the stall's front");
        // The order is written after arrival and replaces whatever the tenant had chosen. The null
        // checks cover a tenant who disappeared during the wait, in which case the returned Ref is
        // null too.
        if (t && t->npcTenantWarung) t->npcTenantWarung->recipePesanan = order;
        return t;
    }

    // ---- laundry: four slots in a row, its menu and the counter (prices 3000/4000/8000/5000) ----
    Laundry* laundry = nullptr;
    LaundryMenu* laundryMenu = nullptr;
    Cashier* cashier = nullptr;
    LaundryData laundryRecord;
    std::vector<MesinCuci*> machines;

    // Call it once per fixture, since machines is appended to and not cleared. The slots stand 1.5
    // apart along x, at -16, -14.5, -13 and -11.5, and all four are in mesinCuciList before Init
    // receives the record with the owned keys.
    void AddLaundry(std::vector<std::string> owned) {
        laundryRecord.Key = "Laundry_1";
        laundryRecord.Machines = std::move(owned);
        TenantNgantriManager* line = MakeLine("LaundryReal", {-10, 0, -16}, {-10, 0, -14});
        laundry = &line->gameObject().AddComponent<Laundry>();
        laundry->ngantriManager = line;
        for (int i = 0; i < 4; ++i) {
            engine::Transform* slot = Point("Mesin" + std::to_string(i), {-16.0f + 1.5f * i, 0, -12}, &line->transform());
            engine::Runtime::Current().CreateGameObject("Body", slot);
            auto& m = slot->gameObject().AddComponent<MesinCuci>();
            m.depanMesinCuci = Point("Depan", {-16.0f + 1.5f * i, 0, -11}, slot);
            m.parentModelMesinCuci = slot;
            machines.push_back(&m);
            laundry->mesinCuciList.emplace_back(&m);
        }
        laundry->Init(&laundryRecord);
        f.plot->laundry = laundry;
        auto* menuGo = engine::Runtime::Current().CreateGameObject("LaundryMenu");
        laundryMenu = &menuGo->AddComponent<LaundryMenu>();
        laundryMenu->ngantriManager = line;
        laundryMenu->currentLaundry = laundry;
        auto* deskGo = engine::Runtime::Current().CreateGameObject("Cashier");
        cashier = &deskGo->AddComponent<Cashier>();
        cashier->laundryMenu = laundryMenu;
        cashier->ObjectPrices = {3000, 4000, 8000, 5000};
        s.h.Step(1);
    }

    // A resident standing at the laundry counter with a request.
    engine::Ref<Tenant> AtLaundry(PakaianData request, int room = 0, const std::string& name = "Sari") {
        engine::Ref<Tenant> t = f.MakeTenant({-8, 0, -8}, name);
        s.h.Step(1);
        t->GenerateNewData(true, f.site);
        f.rooms[room]->StartRent({t}, 100.0f);
        t->InsertRefDiTerimaSewaKos(t->rentData, f.rooms[room]);
        t->ChangeStateToDiTerimaSewaKos();
        t->ChangeStateToMenujuLaundry();
        TenantNgantriManager* line = laundry->NgantriManager();
        // Being first in line is not enough: the flag must also say the line has taken its
        // positions. Otherwise the request could be set while he is still walking.
        const bool arrived = f.RunUntil(
            [&] { return t && line->GetTenantAntrianPertama() == t.get() && line->isAntrianSudahDiPosisiAntri; }, 40.0f);
        GRIYA_FIXTURE_CHECK(arrived, "the tenant reaches the laundry counter");
        if (t) t->pakaianData = request;
        s.h.Step(1);
        return t;
    }

    static void SetMoney(int64_t v) { Money::Set(v); }
    static int64_t MoneyNow() { return Money::Main().Balance(); }
};

}  // namespace griya::test
