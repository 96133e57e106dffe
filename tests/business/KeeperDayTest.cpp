// Three game days at the small site, headless and seeded, with both keepers and no player
// input after one conversation: the lapsed counter keeper is hired again at his exit point,
// then he alone accepts the queueing tenants (each from the booth) while the stall keeper cooks
// and serves the residents. Wallet and rent payouts must end at what the test adds up.
#include <gtest/gtest.h>

#include <cmath>

#include "core/core/Instance.h"
#include "core/dialogue/DialogueManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/business/KeeperFixture.h"

namespace griya::test {
namespace {

using engine::Ref;
using Solvane::Gameplay::Dialogue::DialogueManager;

DialogueManager& MakeDialogue() {
    auto& rt = engine::Runtime::Current();
    engine::GameObject* root = rt.CreateGameObject("Dialogue");
    rt.BeginBatch();
    auto& dm = root->AddComponent<DialogueManager>();
    rt.EndBatch();
    dm.DialoguePanel = rt.CreateGameObject("Panel", &root->transform());
    dm.DialoguePanel->SetActive(false);
    dm.DialogueSkipPanel = rt.CreateGameObject("Skip", &root->transform());
    dm.InteractionMenu = rt.CreateGameObject("Interaction");
    dm.DialogueNPCNameText = &rt.CreateGameObject("Name", &dm.DialoguePanel->transform())->AddComponent<engine::ui::Text>();
    dm.DialogueText = &rt.CreateGameObject("Text", &dm.DialoguePanel->transform())->AddComponent<engine::ui::Text>();
    engine::GameObject* options = rt.CreateGameObject("Options", &dm.DialoguePanel->transform());
    dm.DialogueOptionsContainer = &options->transform();
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* b = rt.CreateGameObject("Option" + std::to_string(i), &options->transform());
        b->AddComponent<engine::ui::Button>();
        rt.CreateGameObject("Label", &b->transform())->AddComponent<engine::ui::Text>();
    }
    return dm;
}

std::string Label(DialogueManager& dm, int i) {
    engine::GameObject* b = dm.OptionButton(i);
    return b ? b->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Text>()->text : std::string();
}

TEST(KeeperDay, ThreeDaysTheKeepersAloneAcceptAndServe) {
    KeeperFixture k;
    DialogueManager& dm = MakeDialogue();
    const int64_t start = 3000000;
    k.SetMoney(start);
    k.Hire(*k.satpam, k.day.today - 1);
    k.Hire(*k.penjaga, k.day.today + 14);
    ASSERT_TRUE(k.satpam->Interactable()) << "waits at his exit point";

    // The hire conversation: the player picks the contract choice, shown while he can pay.
    k.satpam->Interact();
    int pick = -1;
    ASSERT_TRUE(k.f.RunUntil(
        [&] {
            for (int i = 0; i < 4 && pick < 0; ++i)
                if (dm.OptionButton(i)->activeInHierarchy() && Label(dm, i) == "Oke, saya kontrak lagi.") pick = i;
            return pick >= 0;
        },
        30.0f));
    EXPECT_NE(Label(dm, 0), "Uangku belum cukup.");
    dm.OptionButton(pick)->GetComponent<engine::ui::Button>()->onClick.Invoke();
    ASSERT_TRUE(k.f.RunUntil([&] { return !k.satpam->IsGoingHome(); }, 30.0f)) << "hired in the conversation";
    EXPECT_EQ(k.satpam->EndContractDay, k.day.today + 14);
    int64_t expectedMoney = start - k.satpam->ContractPrice;
    EXPECT_EQ(k.MoneyNow(), expectedMoney);

    // From here on nobody presses anything.
    int64_t expectedRent = 0;
    int accepted = 0, fromBooth = 0, ended = 0, served = 0;
    struct Stay {
        int price = 0;
    } stays[2];
    std::vector<Ref<Tenant>> residents;
    float arriveIn = 1.0f, snackIn = 3.0f;
    int started[2] = {0, 0}, endedSeen[2] = {0, 0};
    const float day = 120.0f;
    for (float t = 0; t < 3 * day; t += 0.05f) {
        const bool booth = k.f.loket->isAutoAcceptTenant;
        const int servesBefore = k.stall->servesDone;
        Tenant* front = k.stall->FrontTenant();
        const std::string order = front && front->npcTenantWarung ? front->npcTenantWarung->recipePesanan : "";
        k.f.Run(0.05f, 0.05f);
        if (std::fmod(t + 0.05f, day) < 0.05f) ++k.day.today;  // the day counter follows the rooms' days
        for (int r = 0; r < 2; ++r) {
            TestRoom& room = *k.f.rooms[r];
            if (room.rentsStarted != started[r]) {
                started[r] = room.rentsStarted;
                ++accepted;
                fromBooth += booth ? 1 : 0;
                const Tenant* lead = room.tenants.empty() ? nullptr : room.tenants[0].get();
                const int p = static_cast<int>(std::ceil(room.dailyPrice * (lead ? lead->rentData->TotalRentTime : 0.0f)));
                stays[r].price = p + p * (lead ? lead->rentPriceExtraPercentage : 0) / 100;
            }
            if (room.rentsEnded != endedSeen[r]) {
                endedSeen[r] = room.rentsEnded;
                ++ended;
                expectedRent += stays[r].price;
            }
        }
        if (k.stall->servesDone != servesBefore) {
            ASSERT_FALSE(order.empty());
            expectedMoney += engine::content::Asset<Recipe>(order)->sellPrice;
            ++served;
        }
        // A new prospective tenant when the line is empty and a room is free; short stays.
        if ((arriveIn -= 0.05f) <= 0.0f) {
            arriveIn = 8.0f;
            const bool free = !k.f.rooms[0]->occupied || !k.f.rooms[1]->occupied;
            if (free && k.f.counterLine->JumlahAntrian() == 0) {
                Ref<Tenant> nt = k.f.Arrive({0, 0, -12}, "T" + std::to_string(residents.size()));
                nt->npcTenantWarung = &nt->gameObject().AddComponent<NpcTenantWarung>();
                nt->npcTenantWarung->recipeList = {"NasiGoreng", "MieAyam", "EsTeh"};
                if (nt->rentData) nt->rentData->TotalRentTime = 1.0f;
                residents.push_back(nt);
            }
        }
        // Residents at home go for a snack now and then, as their own rolls would send them.
        if ((snackIn -= 0.05f) <= 0.0f) {
            snackIn = 6.0f;
            for (auto& r : residents)
                if (r && r->CurrentState() == &r->stateIdleDiRuanganKosan) {
                    r->ChangeStateToNgantriJajanDiWarung();
                    break;
                }
        }
    }
    EXPECT_GE(accepted, 3);
    EXPECT_EQ(fromBooth, accepted) << "every acceptance came from the keeper in the booth";
    EXPECT_GE(ended, 2);
    EXPECT_GT(served, 0);
    EXPECT_EQ(k.f.paid, expectedRent) << ended << " stays ended";
    EXPECT_EQ(k.MoneyNow(), expectedMoney) << served << " portions served";
}

}  // namespace
}  // namespace griya::test
