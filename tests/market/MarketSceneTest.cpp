// The market as the gameplay scene places it: the scene's own renter spawner, tablet, market
// app and rent price menu take one renter from arrival to a paid rent, and a restart on the
// saved store brings the kiosk, its state and the wallet back.
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Slider.h"
#include "market/app/PasarManagerApp.h"
#include "market/building/PasarBuilding.h"
#include "market/data/PasarData.h"
#include "market/kios/Kios.h"
#include "market/renter/KiosRenterSpawner.h"
#include "market/renter/KostRenter.h"
#include "market/renter/PasarKiosRentPriceMenu.h"
#include "market/tablet/Tablet.h"
#include "state/currency/Money.h"
#include "state/data/GameEvent.h"
#include "tests/state/storage/StorageFixture.h"

namespace griya::test {
namespace {

// Boots the game scene, plays one rental through it and boots again on the same store, so the
// second half checks state that has been through a save. SceneOne looks the scene's components up
// by type, and the test drives them in the order a player would: spawn, talk, two offers,
// placement, payment, cleaning. Each stage relies on what the one before it left behind, and the
// restart is compared with the wallet noted at the end of the first run.
template <class T>
T* SceneOne() {
    return engine::Runtime::Current().FindObjectOfType<T>(true);
}

TEST(MarketInTheGame, RenterToPaidRentAndRestart) {
    // Both outlive the inner block, whose end tears down the first scene before the second one
    // boots.
    std::shared_ptr<engine::data::MemoryStore> store;
    int64_t wallet = 0;
    {
        GameScene g(/*firstGame=*/false);
        store = g.f.store;
        // Half a second per game hour gives 24 * 0.5 = 12 s per day; the run times below depend on
        // it.
        PasarBuilding::WorldHourlySpeed = [] { return 0.5f; };  // a rent day in 12 s
        auto* building = SceneOne<PasarBuilding>();
        auto* spawner = SceneOne<KiosRenterSpawner>();
        auto* tablet = SceneOne<Tablet>();
        auto* app = SceneOne<PasarManagerApp>();
        auto* priceMenu = SceneOne<PasarKiosRentPriceMenu>();
        ASSERT_TRUE(building && spawner && tablet && app && priceMenu);
        ASSERT_TRUE(priceMenu->PriceSlider);
        EXPECT_EQ(building->App.get(), app) << "the building knows its app before the tablet was ever opened";
        engine::ui::Slider* slider = priceMenu->PriceSlider.get();
        // Only the renter pays here: the walk-in shoppers (sell tax) and the cars stay home.
        for (const char* visitors : {"Pasar_Shoppers", "PasarCars"})
            if (engine::GameObject* o = engine::GameObject::Find(visitors)) o->SetActive(false);
        Money::Set(1000000);
        g.f.h.RunSeconds(2.5f);  // past the start-up money cap

        KostRenter* renter = spawner->Spawn();
        ASSERT_NE(renter, nullptr);
        g.f.h.RunSeconds(1.0f);
        ASSERT_TRUE(renter->Interactable());
        // Copied now, since the day count is still needed after the renter's part is over.
        const int high = renter->HighRentPrice, low = renter->LowRentPrice, days = renter->RentDay;

        renter->Interact();
        EXPECT_EQ(renter->LastConversation, "pasar_renter_initial");
        renter->DialogueAction("NEGO");
        ASSERT_TRUE(priceMenu->Active);
        slider->SetValue(static_cast<float>(high));
        priceMenu->Confirm();
        EXPECT_EQ(renter->LastConversation, "pasar_renter_nego") << "the first offer is too dear";
        renter->OnDialogueClosed();
        renter->DialogueAction("NEGO_TWICE");
        // The low limit is accepted without a draw; a price between the limits could be refused at
        // random.
        slider->SetValue(static_cast<float>(low));
        priceMenu->Confirm();
        EXPECT_EQ(renter->LastConversation, "pasar_renter_nego_twice_success") << "the second offer is taken";
        // Read before START_RENT, which puts the renter's target price back to 0.
        const int agreed = renter->TargetRentPrice;
        EXPECT_EQ(agreed, low);
        renter->DialogueAction("START_RENT");

        EXPECT_TRUE(tablet->Active) << "the scene's tablet opens for the placement";
        EXPECT_TRUE(app->Locked);
        app->OnRoomSlotClicked(0, 1);
        g.f.h.Step(1);
        EXPECT_FALSE(app->Locked);
        Kios& kios = *building->SceneKios(0, 1);
        EXPECT_TRUE(kios.Occupied());
        EXPECT_EQ(Solvane::Data::GameEvent::Get("Accept_Rent"), 1);
        tablet->Close();

        // Taken after the placement, so the difference measures only what comes in during the
        // rent.
        const int64_t before = Money::Main().Balance();
        int paid = 0;
        building->OnKiosRentEnded.Add([&](Kios*) { ++paid; });
        // The limit is the whole rent plus 5 s of slack: 2 days give 2 * 12 + 5 = 29 s.
        EXPECT_TRUE(g.f.h.RunUntilGameTime([&] { return paid > 0; }, days * 12.0f + 5.0f, 0.25f));
        // One more rent day, in which a second payment would show in both the count and the
        // balance.
        EXPECT_TRUE(g.f.h.RunSeconds(12.0f, 0.25f));
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(Money::Main().Balance() - before, agreed) << "exactly the agreed rent, once";
        ASSERT_TRUE(kios.Dirty());
        // Ends only when the list is empty; the frame after each interaction lets the list change
        // before its front is read again.
        while (!kios.Trashes.empty()) {
            kios.Trashes.front()->Interact();
            g.f.h.Step(1);
        }
        EXPECT_TRUE(building->AbleToAssignNewKios());
        // Saved after the cleaning, so the restart has to find the kiosk clean.
        Solvane::Data::GameData::SaveAll();
        wallet = Money::Main().Balance();
    }
    StateFixture again;
    // The store must be in place before the boot, which loads the saved state from it.
    again.KeepStore(store);
    again.BootIntoGameScene(/*returning=*/true, {}, 2);
    EXPECT_EQ(Money::Main().Balance(), wallet);
    auto* building = SceneOne<PasarBuilding>();
    ASSERT_TRUE(building);
    EXPECT_TRUE(building->SceneKios(0, 1)->Unlocked());
    EXPECT_FALSE(building->SceneKios(0, 1)->Dirty());
    EXPECT_FALSE(building->SceneKios(0, 1)->Occupied()) << "the rent ended before the save";
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Accept_Rent"), 1);
}

}  // namespace
}  // namespace griya::test
