// One renter from arrival to a paid rent, headless: a seeded renter haggles twice and
// accepts, the tablet opens locked and kiosk 1 is picked, the rent runs at a fixed hourly
// speed and pays exactly its price once, the rubbish is cleaned, and a restart of the saved
// game restores the market record and the wallet exactly.
#include <gtest/gtest.h>

#include "core/data/GameData.h"
#include "state/data/GameEvent.h"
#include "tests/market/MarketFixture.h"

namespace griya::test {
namespace {

TEST(MarketEndToEnd, RenterToPaidRentAndRestart) {
    // These three outlive the inner block. The first market is destroyed at its end, so the second
    // run can take its state only from the store.
    std::shared_ptr<engine::data::MemoryStore> store;
    std::string record;
    int64_t wallet = 0;
    {
        // The fixed seed makes the renter's draws repeatable; the two rent days expected below
        // depend on it.
        MarketFixture m(nullptr, 2026);
        store = m.f.store;
        PasarBuilding::WorldHourlySpeed = [] { return 2.5f; };
        Money::Set(1000000);
        m.f.h.RunSeconds(2.5f);  // past the start-up money cap

        KostRenter* renter = m.Spawner().Spawn();
        ASSERT_NE(renter, nullptr);
        m.f.h.RunSeconds(1.0f);
        ASSERT_TRUE(renter->Interactable());
        // Copied before the haggling, as fixed points to bid with: the high price must be turned
        // down and the low one accepted.
        const int high = renter->HighRentPrice, low = renter->LowRentPrice, days = renter->RentDay;
        EXPECT_EQ(days, 2);

        renter->Interact();
        EXPECT_EQ(renter->LastConversation, "pasar_renter_initial");
        renter->DialogueAction("NEGO");
        ASSERT_TRUE(m.priceMenu->Active);
        m.slider->SetValue(static_cast<float>(high));
        m.priceMenu->Confirm();
        EXPECT_EQ(renter->LastConversation, "pasar_renter_nego") << "the first offer is too dear";
        // The first talk is closed before the second round starts, and the refused offer must
        // survive that as OldTargetRentPrice.
        renter->OnDialogueClosed();
        renter->DialogueAction("NEGO_TWICE");
        EXPECT_EQ(renter->OldTargetRentPrice, high);
        m.slider->SetValue(static_cast<float>(low));
        m.priceMenu->Confirm();
        EXPECT_EQ(renter->LastConversation, "pasar_renter_nego_twice_success") << "the second offer is taken";
        const int agreed = renter->TargetRentPrice;
        EXPECT_EQ(agreed, low);
        renter->DialogueAction("START_RENT");

        EXPECT_TRUE(m.tablet->Active);
        EXPECT_TRUE(m.app->Locked);
        // While the app is locked, Close does nothing, so the player cannot leave without placing
        // the renter. Picking a kiosk lifts the lock, and the same call is made again afterwards.
        m.tablet->Close();
        EXPECT_TRUE(m.tablet->Active) << "opened locked";
        m.app->OnRoomSlotClicked(0, 1);
        m.f.h.Step(1);
        EXPECT_FALSE(m.app->Locked);
        EXPECT_TRUE(m.K(0, 1).Occupied());
        EXPECT_EQ(Solvane::Data::GameEvent::Get("Accept_Rent"), 1);
        m.tablet->Close();

        // Taken after the kiosk is let, so the difference at the end shows what the rent alone
        // brought in.
        const int64_t before = Money::Main().Balance();
        int paid = 0;
        m.building->OnKiosRentEnded.Add([&](Kios*) { ++paid; });
        // Two days of 60 seconds plus 5 spare give a limit of 125 seconds. The 30 seconds after it
        // leave time for a second payout to show, if there were one.
        EXPECT_TRUE(m.f.h.RunUntilGameTime([&] { return paid > 0; }, days * 60.0f + 5.0f, 0.25f));
        EXPECT_TRUE(m.f.h.RunSeconds(30.0f, 0.25f));
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(Money::Main().Balance() - before, agreed) << "exactly the agreed rent, once";

        auto& kios = m.K(0, 1);
        ASSERT_TRUE(kios.Dirty());
        while (!kios.Trashes.empty()) {
            kios.Trashes.front()->Interact();
            // The loop ends only because each cleaned piece leaves the list; the frame lets that
            // removal finish before the next look.
            m.f.h.Step(1);
        }
        EXPECT_TRUE(m.building->AbleToAssignNewKios());
        Solvane::Data::GameData::SaveAll();
        record = Solvane::Data::GameData::Encoder->Encode(*m.data);
        wallet = Money::Main().Balance();
    }
    // A seed other than 2026, so matching state cannot come from repeating the same draws.
    MarketFixture again(nullptr, 1, store);
    // Comparing the encoded text covers each field the encoder writes, and shows that loading and
    // the scene's first frame leave the record unchanged.
    EXPECT_EQ(Solvane::Data::GameData::Encoder->Encode(*again.data), record);
    EXPECT_EQ(Money::Main().Balance(), wallet);
    EXPECT_TRUE(again.K(0, 1).Unlocked());
    EXPECT_FALSE(again.K(0, 1).Dirty());
}

TEST(MarketEndToEnd, RubbishAndRentsSurviveARestart) {
    std::shared_ptr<engine::data::MemoryStore> store;
    std::vector<std::string> keys;
    {
        MarketFixture m;
        store = m.f.store;
        m.Rent(0, 0, "Brand_KopiSenja", 3.0f, 900000);
        // Rubbish is made directly, with no rent ended, so one save holds a running rent and a
        // dirty kiosk side by side.
        m.K(0, 1).SpawnTrashes();
        // Copied out because the record they come from does not outlive this block.
        for (const auto& t : m.data->Floors[0].Kios[1].Trashes) keys.push_back(t.TrashKey);
        Solvane::Data::GameData::SaveAll();
    }
    MarketFixture again(nullptr, 1, store);
    EXPECT_TRUE(again.K(0, 0).Occupied());
    EXPECT_EQ(again.K(0, 0).GetKiosInfo()->Key, "Brand_KopiSenja");
    ASSERT_EQ(again.K(0, 1).Trashes.size(), keys.size());
    // Pieces must return in their saved order, since key and position are matched by index.
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(again.K(0, 1).Trashes[i]->Key, keys[i]);
        const auto& saved = again.data->Floors[0].Kios[1].Trashes[i];
        auto p = again.K(0, 1).Trashes[i]->transform().localPosition();
        EXPECT_NEAR(p.x, saved.LocalPosition.x, 1e-4f);
        EXPECT_NEAR(p.z, saved.LocalPosition.z, 1e-4f);
    }
    EXPECT_TRUE(again.building->HasAnyDirtyKios());
}

}  // namespace
}  // namespace griya::test
