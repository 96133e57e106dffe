// The food stall: cooking gated by the cap and the wallet, the cook wait, serving the front
// tenant, the order poll and bubble, the keeper loops, and several stalls side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "site/data/KavlingData.h"
#include "tests/business/BusinessFixture.h"

namespace griya::test {
namespace {

using engine::Ref;

// Finds the menu row of a recipe, skipping empty slots. With no match it records a failure and
// returns the front row, because a reference must refer to something; the test then goes on but is
// already marked as failed. The list must not be empty.
CookingUi& Row(BusinessFixture& b, const std::string& recipe) {
    for (auto& r : b.menu->listCookingUi)
        if (r && r->recipe == recipe) return *r;
    ADD_FAILURE() << "no row for " << recipe;
    return *b.menu->listCookingUi.front();
}

// One portion costs 6000 and the cap is 5. Each case gets a new fixture, so stock, wallet and menu
// start afresh.
TEST(WarungCooking, CapAndWalletGateThePlayersCook) {
    struct Case {
        int stock;
        int64_t money;
        int stockAfter;
        int64_t moneyAfter;
        bool refused;
    } cases[] = {
        {4, 6000, 5, 0, false},     // the fifth portion is still cooked
        {5, 6000, 5, 6000, false},  // at the cap the request is dropped silently
        {0, 5999, 0, 5999, true},   // one short: the failed-payment popup, nothing charged
    };
    for (const Case& c : cases) {
        BusinessFixture b;
        b.stall->Stocks[0].Stock = c.stock;
        b.SetMoney(c.money);
        b.menu->Show(b.stall, {});
        // Drops what was logged during set-up, so a popup text found later belongs to this
        // request.
        engine::Log::ClearCaptured();
        // The counter is read before the request and compared as a difference, so counts from an
        // earlier case do not matter.
        const int cooksBefore = Solvane::Data::GameEvent::Get("Food_Cook");
        Row(b, "NasiGoreng").MasakMakanan();
        // 5.5 s is longer than the 5 s cook, so an accepted request has finished by the checks.
        b.f.Run(5.5f);
        SCOPED_TRACE("stock " + std::to_string(c.stock) + " money " + std::to_string(c.money));
        EXPECT_EQ(b.stall->Stocks[0].Stock, c.stockAfter);
        EXPECT_EQ(b.MoneyNow(), c.moneyAfter);
        EXPECT_EQ(b.s.h.LogContains("Pembelian Gagal"), c.refused);
        // The expected count follows from the table: 4 to 5 is one cook, while 5 to 5 and 0 to 0
        // are none.
        EXPECT_EQ(Solvane::Data::GameEvent::Get("Food_Cook") - cooksBefore, c.stockAfter > c.stock ? 1 : 0)
            << "only a paid cook is counted";
        EXPECT_TRUE(b.menu->closeInteractable) << "the close button is back once the request ended";
        EXPECT_FALSE(Row(b, "NasiGoreng").isWarungSedangMemasak);
    }
}

TEST(WarungCooking, DefaultRecipeCountsFiveSecondsDownOnItsRow) {
    BusinessFixture b;
    b.SetMoney(100000);
    b.menu->Show(b.stall, {});
    CookingUi& row = Row(b, "NasiGoreng");
    row.MasakMakanan();
    EXPECT_FALSE(b.menu->closeInteractable) << "no leaving while the pan is on";
    EXPECT_FALSE(row.IsButtonMasakCanInteract());
    std::vector<std::string> shown;
    // Samples in the middle of each second, away from the moment the text changes. After 0.5 s
    // there are 4.5 s left and the row shows 4; after 4.5 s there is 0.5 s left and it shows 0.
    for (int s = 0; s < 5; ++s) {
        b.f.Run(0.5f, 0.05f);
        shown.push_back(row.TimerText());
        b.f.Run(0.5f, 0.05f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_EQ(b.stall->Stocks[0].Stock, 1);
    // One recipe was cooked, yet the record holds all three, so a recipe with no portions is
    // stored as well.
    EXPECT_EQ(b.record.Stocks.size(), 3u) << "the record holds one entry per offered recipe";
    EXPECT_EQ(b.record.Stocks[0].RecipeKey, "NasiGoreng");
    EXPECT_EQ(b.record.Stocks[0].Stock, 1);
    EXPECT_TRUE(b.menu->closeInteractable);
    EXPECT_TRUE(row.IsButtonMasakCanInteract());
}

TEST(WarungCooking, ZeroCookTimeAddsThePortionInTheSameFrame) {
    const auto dir = std::filesystem::temp_directory_path() / "griya_recipe_zero.json";
    {
        std::ofstream out(dir);
        out << R"({"key": "AirPutih", "foodName": "Air Putih", "recipeKey": "AirPutih", "cookTime": 0,
                   "makeFoodPrice": 0, "isDrink": true})";
    }
    std::string error;
    // The definitions are shared, so the file is loaded only when AirPutih is not there yet.
    if (!engine::content::Definitions<Recipe>::Shared().Find("AirPutih")) {
        ASSERT_TRUE(engine::content::Definitions<Recipe>::Shared().Load(dir, error)) << error;
    }
    BusinessFixture b;
    b.stall->Recipes.emplace_back("AirPutih");
    // The recipe was added after the stall was set up, so the stocks are bound again to give it an
    // entry of its own.
    b.stall->InitStocks(&b.record);
    // No time is run between this call and the checks, so the portion has to come from the call
    // itself.
    EXPECT_TRUE(b.stall->TryCookFood("AirPutih"));
    EXPECT_EQ(b.stall->StockOf("AirPutih"), 1);
    EXPECT_FALSE(b.stall->AnyCooking());
}

TEST(WarungCooking, DisablingTheStallDropsRunningCooksWithoutRefund) {
    BusinessFixture b;
    // Exactly the price of one portion, so a final balance of 0 proves both that the cook was paid
    // for and that nothing came back.
    b.SetMoney(6000);
    b.menu->Show(b.stall, {});
    Row(b, "NasiGoreng").MasakMakanan();
    b.f.Run(1.0f);
    b.stall->SetEnabled(false);
    // About 4 s of the cook are left here. The first 6 s would show a cook that runs on while the
    // stall is disabled, the 6 s after enabling one that was merely paused.
    b.f.Run(6.0f);
    b.stall->SetEnabled(true);
    b.f.Run(6.0f);
    EXPECT_EQ(b.stall->Stocks[0].Stock, 0);
    EXPECT_EQ(b.MoneyNow(), 0);
    // The dropped cook must still release the close button, or the player would be stuck in the
    // menu.
    EXPECT_TRUE(b.menu->closeInteractable);
}

TEST(WarungServing, OnlyTheFrontTenantsOrderWithStockIsServed) {
    BusinessFixture b;
    b.SetMoney(0);
    b.menu->Show(b.stall, {});
    EXPECT_FALSE(b.stall->BerikanMakananKeNpc("NasiGoreng")) << "no tenant at the front";
    Ref<Tenant> t = b.AtFront("MieAyam");
    ASSERT_TRUE(t);
    b.stall->Stocks[0].Stock = 2;  // Nasi Goreng
    // Each refusal breaks one condition: portions but the wrong order, the right order but no
    // portion, and a recipe the stall does not offer. None of them may touch the wallet.
    EXPECT_FALSE(b.stall->BerikanMakananKeNpc("NasiGoreng")) << "he ordered something else";
    EXPECT_FALSE(b.stall->BerikanMakananKeNpc("MieAyam")) << "none cooked";
    EXPECT_FALSE(b.stall->BerikanMakananKeNpc("Rendang")) << "not on the menu";
    EXPECT_EQ(b.MoneyNow(), 0);
    b.stall->Stocks[1].Stock = 1;
    // Taken after the refusals and the stock set by hand, so the difference below counts the saves
    // of the sale alone.
    const int saves = b.stockSaves;
    int refreshed = 0;
    BrokerWarung::OnUpdateMasakUI.Add([&] { ++refreshed; });
    EXPECT_TRUE(b.stall->BerikanMakananKeNpc("MieAyam"));
    EXPECT_EQ(b.stall->Stocks[1].Stock, 0);
    EXPECT_EQ(b.MoneyNow(), 12000);
    EXPECT_EQ(b.stockSaves, saves + 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(b.record.Stocks[1].Stock, 0);
    EXPECT_TRUE(t->CurrentState() == &t->stateIdleDiRuanganKosan) << "back to his room";
    EXPECT_EQ(b.f.stallLine->JumlahAntrian(), 0) << "and out of the line";
}

// A sale changes the stock and the money: both go to the store in one transaction, so a
// stop at any write leaves both or neither (no portion sold for nothing, none paid twice).
TEST(WarungServing, ASaleStoresItsStockAndItsMoneyInOneTransaction) {
    BusinessFixture b;
    // The stall's stock in the site record, saved on each change as the site binding does.
    auto* site = Instance::Get<KavlingData>();
    // Binds the stall to the site's own record in place of the fixture's, so that saving the site
    // writes the stock under the Kavling key.
    b.stall->InitStocks(&site->Warung[0]);
    b.stall->OnRecipeStockUpdated.Add([site] { site->Save(); });
    b.SetMoney(0);
    b.menu->Show(b.stall, {});
    Ref<Tenant> t = b.AtFront("MieAyam");
    ASSERT_TRUE(t);
    b.stall->Stocks[1].Stock = 1;
    const auto& transactions = b.s.store->Transactions();
    // transactions is a reference and grows with the store, so the size from before the sale has
    // to be copied.
    const size_t before = transactions.size();
    ASSERT_TRUE(b.stall->BerikanMakananKeNpc("MieAyam"));
    // Fatal, because back() below must be the sale's own transaction and not an older one.
    ASSERT_EQ(transactions.size(), before + 1) << "one store write for the whole sale";
    const auto& keys = transactions.back();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Currency"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Kavling"), keys.end());
    // Key and count are matched as one piece of text, so a zero stock of another recipe cannot
    // satisfy the check.
    EXPECT_NE(b.s.store->Get("Kavling").find("\"MieAyam\",\"Stock\":0"), std::string::npos)
        << b.s.store->Get("Kavling");
    EXPECT_NE(b.s.store->Get("Currency").find("\"Money\":12000"), std::string::npos);
}

TEST(WarungServing, RowCountsOnlyServedPortions) {
    BusinessFixture b;
    b.menu->Show(b.stall, {});
    Ref<Tenant> t = b.AtFront("EsTeh");
    const int before = Solvane::Data::GameEvent::Get("Food_Serve");
    // The order is right but the stock is 0, so the click fails and must not raise the served
    // counter.
    Row(b, "EsTeh").BeriMasakanKeTenant();
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Food_Serve"), before) << "nothing was served";
    b.stall->Stocks[2].Stock = 1;
    Row(b, "EsTeh").BeriMasakanKeTenant();
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Food_Serve"), before + 1);
}

TEST(WarungOrder, BubbleRisesOnTheThirdPollAndTheSharedOrderFollowsThePlayersStall) {
    BusinessFixture b;
    b.menu->Show(b.stall, {});
    b.stall->OnplayerEnter.Invoke();
    ASSERT_TRUE(b.stall->IsPlayerInside());
    Ref<Tenant> t = b.AtFront("NasiGoreng");
    // Start counting polls from a known point.
    b.stall->lastStateNPCArrived = false;
    b.stall->incrementUpdate = 0;
    b.menu->bubbleAnimations = 0;
    // With the next poll 1 s away, the four runs of 1 s below contain one poll each.
    b.stall->pollIn = 1.0f;
    b.f.Run(1.0f);
    // The shared order is set on the first poll already; the bubble alone waits for the later
    // ones.
    EXPECT_EQ(RecipeRuntimeVariable::Current().recipe, "NasiGoreng");
    EXPECT_EQ(b.menu->bubbleAnimations, 0);
    b.f.Run(1.0f);
    EXPECT_EQ(b.menu->bubbleAnimations, 0);
    b.f.Run(1.0f);
    EXPECT_EQ(b.menu->bubbleAnimations, 1) << "the bubble comes up on the third poll";
    EXPECT_TRUE(b.menu->bubbleRecipe.empty());
    b.f.Run(1.0f);
    EXPECT_EQ(b.menu->bubbleRecipe, "NasiGoreng") << "and shows the order from the fourth";
    EXPECT_GT(b.menu->bubbleFill, 0.0f);
    EXPECT_LE(b.menu->bubbleFill, 1.0f);
    // The button needs both a matching order and a portion. No time runs between setting the stock
    // and the next check, so the answer is worked out when asked.
    EXPECT_TRUE(Row(b, "NasiGoreng").IsButtonHidangkanInteractable() == false) << "no portion yet";
    b.stall->Stocks[0].Stock = 1;
    EXPECT_TRUE(Row(b, "NasiGoreng").IsButtonHidangkanInteractable());
    EXPECT_FALSE(Row(b, "MieAyam").IsButtonHidangkanInteractable());
}

TEST(WarungKeeper, LoopsCookForFreePastTheCapEverySevenSecondsFromSix) {
    BusinessFixture b;
    b.SetMoney(0);
    Ref<Tenant> t = b.AtFront("EsTeh");
    b.stall->Stocks[2].Stock = 5;
    b.stall->isAutoCookFoodActive = true;
    // Timeline from here: nothing at 5.9 s, a cook running at 6.1 s, its portion added by 9.1 s,
    // and the next cook running at 13.1 s, since 6 + 7 = 13.
    b.stall->autoLoopIn = 6.0f;
    b.f.Run(5.9f);
    EXPECT_EQ(b.stall->StockOf("EsTeh"), 5);
    EXPECT_FALSE(b.stall->AnyCooking());
    b.f.Run(0.2f);
    EXPECT_TRUE(b.stall->AnyCooking()) << "the first loop at 6 s";
    b.f.Run(3.0f);
    EXPECT_EQ(b.stall->StockOf("EsTeh"), 6) << "free and past the player's cap";
    b.f.Run(4.0f);
    EXPECT_TRUE(b.stall->AnyCooking()) << "the next loop 7 s later";
    EXPECT_EQ(b.MoneyNow(), 0);
    // Serving loop.
    b.stall->isAutoBeriMakanan = true;
    b.f.Run(7.0f);
    // The tenant may have left the scene by now, which also means he was served, so an empty
    // reference passes.
    EXPECT_TRUE(!t || t->CurrentState() != &t->stateMenungguBeliDiWarung) << "the keeper served him";
}

TEST(WarungKeeper, WorkingToggleSendsASellingKeeperStrolling) {
    BusinessFixture b;
    auto* go = engine::Runtime::Current().CreateGameObject("Penjaga");
    auto& keeper = go->AddComponent<TestKeeper>();
    b.stall->PenjagaWarung = &keeper;
    keeper.selling = true;
    b.stall->ToggleNPCWorking(false);
    EXPECT_TRUE(keeper.IsResting);
    EXPECT_FALSE(b.record.IsNPCWorking);
    EXPECT_EQ(keeper.strolls, 1);
    // Resting does not dismiss the keeper: the stall still has him, he just does not count as
    // working.
    EXPECT_TRUE(b.stall->HasNPC());
    EXPECT_FALSE(b.stall->HasNPCWorking());
    b.stall->ToggleNPCWorking(true);
    EXPECT_TRUE(b.stall->HasNPCWorking());
}

// Both stalls offer the same recipes, so a request or timer kept per recipe rather than per stall
// would show up on the wrong one. Each cook costs 6000: 20000, then 14000, then 8000.
TEST(WarungStalls, OnlyTheShownStallCooksAndEachKeepsItsOwnTimerAndOrder) {
    BusinessFixture b;
    WarungData second;
    TenantNgantriManager* line2 = MakeLine("Warung2", {10, 0, 10}, {10, 0, 12});
    Warung& other = BusinessFixture::AddStall(*line2, 2, second);
    b.s.h.Step(1);
    b.SetMoney(20000);
    b.menu->Show(b.stall, {});
    Row(b, "NasiGoreng").MasakMakanan();
    EXPECT_EQ(b.MoneyNow(), 14000) << "one stall pays";
    EXPECT_FALSE(other.AnyCooking());
    b.f.Run(3.0f);
    // The player walks to the second stall and cooks the same recipe there.
    b.menu->Close();
    // The first cook is 3 s in when the menu moves on and has to finish without being shown.
    b.menu->Show(&other, {});
    Row(b, "NasiGoreng").MasakMakanan();
    b.f.Run(0.5f);
    // Half a second after the second cook began it has 5 - 0.5 = 4.5 s left, while the first,
    // begun 3 s earlier, has 1.5 s.
    EXPECT_NEAR(other.Stocks[0].currentCookTime(), 4.5f, 0.1f) << "its own timer";
    EXPECT_NEAR(b.stall->Stocks[0].currentCookTime(), 1.5f, 0.1f);
    // Re-showing (a day-change refresh) leaves both cooks alone.
    b.menu->Show(&other, {});
    // This is 5.5 s after the first cook began and 2.5 s after the second, so just the first is
    // done. The last 3 s finish the other.
    b.f.Run(2.0f);
    EXPECT_EQ(b.stall->StockOf("NasiGoreng"), 1);
    EXPECT_EQ(other.StockOf("NasiGoreng"), 0);
    b.f.Run(3.0f);
    EXPECT_EQ(other.StockOf("NasiGoreng"), 1);
    EXPECT_EQ(b.MoneyNow(), 8000);
}

TEST(WarungStalls, AnotherStallsPollDoesNotOverwriteTheShownOrder) {
    BusinessFixture b;
    WarungData second;
    TenantNgantriManager* line2 = MakeLine("Warung2", {10, 0, 10}, {10, 0, 12});
    Warung& other = BusinessFixture::AddStall(*line2, 2, second);
    b.s.h.Step(1);
    b.menu->Show(b.stall, {});
    b.stall->OnplayerEnter.Invoke();
    Ref<Tenant> t = b.AtFront("MieAyam");
    // Just past the first poll, which puts the front tenant's order into the shared variable.
    b.f.Run(1.1f);
    EXPECT_EQ(RecipeRuntimeVariable::Current().recipe, "MieAyam");
    // This stall has nobody waiting and is not the one shown, so its empty answer must not clear
    // the order. Its automatic cooking below must leave it alone too.
    other.GetCurrentRecipePesananNpc();  // an empty line elsewhere
    EXPECT_EQ(RecipeRuntimeVariable::Current().recipe, "MieAyam");
    other.isAutoCookFoodActive = true;
    other.AutoCookFood();
    EXPECT_EQ(RecipeRuntimeVariable::Current().recipe, "MieAyam");
}

TEST(WarungRecord, BindingRestoresStocksByKeyAndOpenFollowsTheRecord) {
    BusinessFixture b;
    WarungData rec;
    // The entries are in another order than the stall's recipes and include one it does not offer.
    // Restoring by position would give the 9 portions of Gone to MieAyam.
    rec.Stocks = {{"EsTeh", 3}, {"Gone", 9}, {"NasiGoreng", 2}};
    rec.Opened = false;
    b.stall->InitStocks(&rec);
    EXPECT_EQ(b.stall->StockOf("NasiGoreng"), 2);
    EXPECT_EQ(b.stall->StockOf("MieAyam"), 0);
    EXPECT_EQ(b.stall->StockOf("EsTeh"), 3);
    EXPECT_FALSE(b.stall->Opened()) << "tenants do not queue at a closed stall";
    int changed = 0;
    b.stall->OnOpenStateChanged.Add([&] { ++changed; });
    b.stall->ToggleOpen(true);
    EXPECT_TRUE(b.stall->Opened());
    EXPECT_EQ(changed, 1);
    // The cook is there to cause a save: the record is rewritten when the portion is added.
    b.stall->TryCookFood("MieAyam");
    b.f.Run(6.5f);
    // Still three entries but not the same three: Gone is out, MieAyam is in, and the order is now
    // that of the stall's recipes, which puts MieAyam at index 1.
    ASSERT_EQ(rec.Stocks.size(), 3u) << "a recipe no longer offered is dropped at the next save";
    EXPECT_EQ(rec.Stocks[1].RecipeKey, "MieAyam");
    EXPECT_EQ(rec.Stocks[1].Stock, 1);
}

TEST(WarungMenuRenewal, PriceAndButtonFollowTheDaysLeft) {
    struct Case {
        int left, price;
        bool shown;
    } cases[] = {{3, 785708, true}, {7, 499996, true}, {8, 428568, false}, {0, 999992, true}, {14, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(WarungMenu::RenewalPrice(c.left, 1000000), c.price) << c.left;
        EXPECT_EQ(WarungMenu::CanRenew(c.left), c.shown) << c.left;
    }
}

TEST(WarungMenuFlags, HiddenObjectsGetTheirOwnFlagBackThroughARefresh) {
    BusinessFixture b;
    auto* shown = engine::Runtime::Current().CreateGameObject("Hud");
    auto* hidden = engine::Runtime::Current().CreateGameObject("Joystick");
    hidden->SetActive(false);
    b.menu->DisabledUIs = {shown, hidden};
    b.menu->Show(b.stall, {});
    EXPECT_FALSE(shown->activeSelf());
    // Show has already switched the first object off. If the refresh noted the flags again, it
    // would remember that object as off and Close would leave it hidden.
    b.menu->OnDayChanged(2);  // refresh while open
    EXPECT_FALSE(shown->activeSelf());
    int closed = 0;
    b.menu->OnClosed = [&] { ++closed; };
    b.menu->Close();
    EXPECT_TRUE(shown->activeSelf());
    // This object was off before the menu opened, so switching everything on at Close would be
    // wrong.
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace griya::test
