// A game day at the small site, headless and seeded: residents visit the real stall and the
// real laundry (two machines); a scripted player cooks, serves and counts at the counter as
// they come. The wallet must end at exactly what the player's paid actions add up to.
#include <gtest/gtest.h>

#include "tests/business/BusinessFixture.h"

namespace griya::test {
namespace {

using engine::Ref;

TEST(BusinessDay, WalletMatchesEveryCookServeAndReceipt) {
    BusinessFixture b;
    b.AddLaundry({kDefaultMachineKey, kDefaultMachineKey});
    const int64_t start = 200000;
    b.SetMoney(start);
    b.menu->Show(b.stall, {});
    b.stall->OnplayerEnter.Invoke();
    std::vector<Ref<Tenant>> residents;
    for (int i = 0; i < 4; ++i) {
        Ref<Tenant> t = b.f.MakeTenant({-4.0f + 2.0f * i, 0, 4}, "T" + std::to_string(i));
        t->npcTenantWarung = &t->gameObject().AddComponent<NpcTenantWarung>();
        t->npcTenantWarung->recipeList = {"NasiGoreng", "MieAyam", "EsTeh"};
        residents.push_back(t);
    }
    b.s.h.Step(1);
    for (size_t i = 0; i < residents.size(); ++i) {
        Tenant* t = residents[i].get();
        t->GenerateNewData(true, b.f.site);
        b.f.rooms[i % 2]->StartRent({residents[i]}, 100.0f);  // stays outlast the day
        t->InsertRefDiTerimaSewaKos(t->rentData, b.f.rooms[i % 2]);
        t->ChangeStateToDiTerimaSewaKos();
    }
    int64_t expected = start;
    int cooks = 0, serves = 0, receipts = 0;
    int paidReceipt = 0;
    Cashier& counter = *b.cashier;
    TenantNgantriManager* laundryLine = b.laundry->NgantriManager();
    float sendIn = 2.0f;
    int turn = 0;
    const float day = 120.0f;  // one game day of the fixture's rooms
    for (float t = 0; t < day; t += 0.05f) {
        b.f.Run(0.05f, 0.05f);
        // Residents at home are sent out in turn, as their own rolls would.
        if ((sendIn -= 0.05f) <= 0.0f) {
            sendIn = 4.0f;
            Tenant* r = residents[static_cast<size_t>(turn++) % residents.size()].get();
            if (r && r->CurrentState() == &r->stateIdleDiRuanganKosan) {
                if (turn % 2) r->ChangeStateToNgantriJajanDiWarung();
                else r->ChangeStateToMenujuLaundry();
            }
        }
        // The player at the stall.
        const std::string order = RecipeRuntimeVariable::Current().recipe;
        if (!order.empty()) {
            for (auto& row : b.menu->listCookingUi) {
                if (!row || row->recipe != order) continue;
                const Recipe* r = engine::content::Asset<Recipe>(order).get();
                if (row->Stock() > 0 && row->IsButtonHidangkanInteractable()) {
                    const int before = b.stall->servesDone;
                    row->BeriMasakanKeTenant();
                    if (b.stall->servesDone != before) {
                        expected += r->sellPrice;
                        ++serves;
                    }
                } else if (row->Stock() == 0 && row->IsButtonMasakCanInteract() && !b.stall->AnyCooking()) {
                    const int before = b.stall->cooksStarted;
                    row->MasakMakanan();
                    if (b.stall->cooksStarted != before) {
                        expected -= r->makeFoodPrice;
                        ++cooks;
                    }
                }
            }
        }
        // The player at the laundry counter.
        Tenant* front = laundryLine->GetTenantAntrianPertama();
        if (counter.Screen() == 0 && counter.Cooldown <= 0.0f && front && laundryLine->isAntrianSudahDiPosisiAntri &&
            b.laundryMenu->currentTenant.get() == front && !front->isDiTerimaLaundry && b.laundryMenu->CheckIsMesinAvailable()) {
            const PakaianData& req = b.laundryMenu->currentTenantPakaianData;
            const int want[4] = {req.baju, req.celana, req.selimut, req.sepatu};
            counter.ClearCounts();
            for (int k = 0; k < 4; ++k)
                for (int n = 0; n < want[k]; ++n) counter.AddCount(k);
            paidReceipt = counter.TotalPrice();
            counter.Enter();
            if (counter.Screen() == 1) {
                expected += paidReceipt;
                ++receipts;
            }
        }
    }
    b.f.Run(3.0f);  // a receipt still printing ends
    EXPECT_GT(cooks, 0);
    EXPECT_GT(serves, 0);
    EXPECT_GT(receipts, 0);
    EXPECT_EQ(b.MoneyNow(), expected) << cooks << " cooks, " << serves << " serves, " << receipts << " receipts";
    // What a restart reads back: the stall's stocks and the laundry's machines in their records.
    int saved = 0;
    for (const auto& s : b.record.Stocks) saved += s.Stock;
    int live = 0;
    for (const auto& s : b.stall->Stocks) live += s.Stock;
    EXPECT_EQ(saved, live);
    EXPECT_EQ(b.laundryRecord.Machines.size(), 2u);
}

}  // namespace
}  // namespace griya::test
