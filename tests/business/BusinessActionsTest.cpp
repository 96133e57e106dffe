// The side businesses' actions without their menus: each is refused with what the player is
// told and changes nothing, or pays its exact price once, changes once, stores the money in
// one transaction and is reported once; and each runs from its text as a console sends it.
#include <gtest/gtest.h>

#include <string>

#include "business/keeper/KeeperActions.h"
#include "business/laundry/LaundryActions.h"
#include "business/warung/WarungActions.h"
#include "state/actions/Actions.h"
#include "tests/business/BusinessFixture.h"
#include "tests/business/KeeperFixture.h"
#include "tests/state/actions/ActionProbe.h"

namespace griya::test {
namespace {

using griya::state::Refusal;

// Cooks through the action for each row in a fresh fixture, so no row sees another's money or
// stock. NasiGoreng costs 6000 to make: 6000 is just enough, 5999 is refused. Four ready portions
// still allow a fifth, five do not.
TEST(StallActions, CookingPaysTheMakePriceOnceOrIsRefused) {
    struct Case {
        const char* what;
        int64_t money;
        const char* recipe;
        int ready;  // portions already made
        // The stall must be the one the menu shows; false leaves currentWarung as the fixture made
        // it.
        bool menuOnTheStall;
        Refusal refusal;
        const char* says;  // the refusal's text ("" when it runs)
    };
    const Case cases[] = {
        {"cooked", 6000, "NasiGoreng", 0, true, Refusal::None, ""},
        {"one short", 5999, "NasiGoreng", 0, true, Refusal::NotEnoughMoney,
         "Tidak bisa menyiapkan Nasi Goreng, Uangmu tidak cukup!"},
        {"four ready: one more", 6000, "NasiGoreng", 4, true, Refusal::None, ""},
        {"five ready", 6000, "NasiGoreng", 5, true, Refusal::Unavailable, "enough portions are ready"},
        {"the menu shows no stall", 6000, "NasiGoreng", 0, false, Refusal::Unavailable, "the stall's menu is not open"},
        {"a recipe the stall lacks", 6000, "Rendang", 0, true, Refusal::Unavailable, "no recipe \"Rendang\""},
    };
    for (const Case& c : cases) {
        BusinessFixture b;
        if (c.menuOnTheStall) b.menu->currentWarung = b.stall;
        // Rendang has no stock entry, so the lookup finds nothing and the count is not set.
        if (RecipeStock* s = b.stall->FindStock(c.recipe)) s->Stock = c.ready;
        b.SetMoney(c.money);
        // Created after SetMoney, so the setup's own money change is not counted among the
        // action's transactions.
        ActionProbe probe(b.s.store);
        CookStallFood cook;
        cook.Stall = b.stall->warungId;
        cook.Recipe = c.recipe;
        const auto answer = griya::state::Try(cook);
        EXPECT_EQ(answer.refusal(), c.refusal) << c.what;
        EXPECT_EQ(answer.text(), c.says) << c.what;
        if (c.refusal == Refusal::None) {
            EXPECT_EQ(b.MoneyNow(), c.money - 6000) << c.what;
            EXPECT_EQ(b.stall->cooksStarted, 1) << c.what;
            // One transaction and one wallet event mean the price was neither stored in pieces nor
            // announced twice.
            EXPECT_TRUE(probe.OneTransactionWith("Currency")) << c.what;
            EXPECT_EQ(probe.WalletEvents(), 1) << c.what;
            EXPECT_EQ(probe.Reported(), std::vector<std::string>{"CookStallFood"}) << c.what;
        } else {
            // A refusal must come before any side effect: money, cook count, transactions and
            // reports all stay as they were.
            EXPECT_EQ(b.MoneyNow(), c.money) << c.what;
            EXPECT_EQ(b.stall->cooksStarted, 0) << c.what;
            EXPECT_TRUE(probe.Transactions().empty()) << c.what;
            EXPECT_TRUE(probe.Reported().empty()) << c.what;
        }
    }
    BusinessFixture b;
    b.menu->currentWarung = b.stall;
    // The text form is the action's name followed by JSON. 2000 is exactly what EsTeh costs to
    // make, so the wallet ends at 0.
    b.SetMoney(2000);
    EXPECT_TRUE(griya::state::RunEncoded(R"(CookStallFood {"Stall":1,"Recipe":"EsTeh"})").ok());
    EXPECT_EQ(b.MoneyNow(), 0);
    EXPECT_EQ(griya::state::RunEncoded(R"(CookStallFood {"Stall":7,"Recipe":"EsTeh"})").message(),
              "CookStallFood: no stall 7");
}

// Renewal charges only for the days already used, and the new fourteen days start today. Days left
// are neither charged nor carried over: with five left the end is today + 14, not today + 19.
TEST(StallActions, RenewalPaysForTheDaysGoneAndStartsFourteenDays) {
    struct Case {
        const char* what;
        int daysLeft;
        int64_t money;
        bool runs;
        // Worked through: 14 - 5 = 9 days cost 9 x 71,428 = 642,852. The daily rate is rounded
        // down first, so a lapsed contract costs 14 x 71,428 = 999,992, 8 less than the full
        // million.
        int64_t price;
    };
    // (14 - left) x (1,000,000 / 14) = (14 - left) x 71,428.
    const Case cases[] = {
        {"five days left", 5, 700000, true, 642852},
        {"the price exactly", 7, 499996, true, 499996},
        {"one short", 7, 499995, false, 499996},
        {"a lapsed contract", 0, 1000000, true, 999992},
    };
    for (const Case& c : cases) {
        BusinessFixture b;
        DayHook day;
        auto& keeper = engine::Runtime::Current().CreateGameObject("Penjaga")->AddComponent<TestKeeper>();
        keeper.daysLeft = c.daysLeft;
        b.stall->PenjagaWarung = &keeper;
        b.SetMoney(c.money);
        ActionProbe probe(b.s.store);
        RenewStallKeeper renew;
        renew.Stall = b.stall->warungId;
        const auto answer = griya::state::Try(renew);
        EXPECT_EQ(answer.ok(), c.runs) << c.what;
        if (c.runs) {
            EXPECT_EQ(b.MoneyNow(), c.money - c.price) << c.what;
            EXPECT_EQ(keeper.EndContractDay, day.today + 14) << c.what;
            EXPECT_TRUE(probe.OneTransactionWith("Currency")) << c.what;
            EXPECT_EQ(probe.WalletEvents(), 1) << c.what;
            EXPECT_EQ(probe.Reported().size(), 1u) << c.what;
        } else {
            EXPECT_EQ(answer.refusal(), Refusal::NotEnoughMoney) << c.what;
            EXPECT_EQ(answer.popup().title, "Gagal") << c.what;
            EXPECT_EQ(answer.text(), "Gagal memperbarui kontrak penjaga warung, uangmu tidak cukup") << c.what;
            EXPECT_EQ(b.MoneyNow(), c.money) << c.what;
            EXPECT_TRUE(probe.Transactions().empty()) << c.what;
        }
    }
    // A fresh fixture leaves the stall without a keeper, so there is nobody to renew.
    BusinessFixture b;
    EXPECT_EQ(griya::state::RunEncoded(R"(RenewStallKeeper {"Stall":1})").message(),
              "RenewStallKeeper: the stall has no keeper");
}

// A laundry with its sign, as plot A has it before it is bought.
struct LaundryForSale : BusinessFixture {
    LaundryUnlockSign* sign = nullptr;
    LaundryForSale() {
        AddLaundry({});
        // A null Data stands for a laundry not bought yet; opening it is what fills the record.
        laundry->Data = nullptr;
        sign = &engine::Runtime::Current().CreateGameObject("Sign")->AddComponent<LaundryUnlockSign>();
        sign->Laundry = laundry;
        // One step lets the freshly added sign go through a frame before a test uses it.
        s.h.Step(1);
    }
};

// Opening costs 500,000 and brings the first machine; the second machine costs 1,000,000. Slots
// run from 0 to 3 and are bought in order, so slot 2 is refused while slot 1 is empty. Each action
// is decoded from its text, as typed in a console.
TEST(LaundryActions, OpeningAndMachinesArePaidOnceInOrder) {
    struct Case {
        const char* what;
        const char* text;  // the action as a console types it
        bool openFirst;    // bought the laundry (with its first machine) before
        int64_t money;
        Refusal refusal;
        const char* says;
        // What the wallet must lose; 0 for each refused row.
        int64_t paid;
    };
    const Case cases[] = {
        {"the laundry", R"(OpenLaundry {"Laundry":"Laundry_1"})", false, 500000, Refusal::None, "", 500000},
        {"the laundry, one short", R"(OpenLaundry {"Laundry":"Laundry_1"})", false, 499999, Refusal::NotEnoughMoney,
         "Gagal membuka laundry, uangmu tidak cukup!", 0},
        {"the laundry again", R"(OpenLaundry {"Laundry":"Laundry_1"})", true, 500000, Refusal::Unavailable,
         "the laundry is open already", 0},
        {"another laundry", R"(OpenLaundry {"Laundry":"Laundry_9"})", false, 500000, Refusal::Unavailable,
         "no laundry \"Laundry_9\"", 0},
        {"the second machine", R"(BuyLaundryMachine {"Laundry":"Laundry_1","Slot":1})", true, 1000000, Refusal::None,
         "", 1000000},
        {"the second machine, one short", R"(BuyLaundryMachine {"Laundry":"Laundry_1","Slot":1})", true, 999999,
         Refusal::NotEnoughMoney, "Gagal membeli mesin cuci baru, uangmu tidak cukup!", 0},
        {"the third before the second", R"(BuyLaundryMachine {"Laundry":"Laundry_1","Slot":2})", true, 1000000,
         Refusal::Unavailable, "the slot before is not bought yet", 0},
        {"the first, owned", R"(BuyLaundryMachine {"Laundry":"Laundry_1","Slot":0})", true, 1000000,
         Refusal::Unavailable, "the slot has its machine", 0},
        {"a slot beyond the four", R"(BuyLaundryMachine {"Laundry":"Laundry_1","Slot":4})", true, 1000000,
         Refusal::Unavailable, "no machine slot 4", 0},
    };
    for (const Case& c : cases) {
        LaundryForSale l;
        if (c.openFirst) {
            // Gives exactly the opening price, so buying through the sign succeeds and leaves one
            // machine. The row's own money is set afterwards.
            l.SetMoney(500000);
            ASSERT_TRUE(l.sign->Buy()) << c.what;
        }
        l.SetMoney(c.money);
        // Counted before the action, with 0 for an unopened laundry: opening goes from 0 to 1, the
        // second machine from 1 to 2.
        const size_t machines = l.laundry->Data ? l.laundry->Data->Machines.size() : 0;
        ActionProbe probe(l.s.store);
        auto action = griya::state::Decode(c.text);
        // Stops on text that cannot be decoded, as the next line dereferences twice: once for the
        // result, once for the action it holds.
        ASSERT_TRUE(action) << c.what;
        const auto answer = griya::state::Try(**action);
        EXPECT_EQ(answer.refusal(), c.refusal) << c.what;
        EXPECT_EQ(answer.text(), c.says) << c.what;
        EXPECT_EQ(l.MoneyNow(), c.money - c.paid) << c.what;
        if (c.refusal == Refusal::None) {
            ASSERT_TRUE(l.laundry->Data) << c.what;
            EXPECT_EQ(l.laundry->Data->Machines.size(), machines + 1) << c.what << ": one machine more";
            EXPECT_TRUE(probe.OneTransactionWith("Currency")) << c.what;
            EXPECT_EQ(probe.WalletEvents(), 1) << c.what;
            EXPECT_EQ(probe.Reported().size(), 1u) << c.what;
        } else {
            EXPECT_EQ(l.laundry->Data ? l.laundry->Data->Machines.size() : 0, machines) << c.what;
            EXPECT_TRUE(probe.Transactions().empty()) << c.what;
            EXPECT_TRUE(probe.Reported().empty()) << c.what;
        }
    }
}

// A keeper can be hired only while he waits after his contract has ended; one still at work is
// refused even with enough money. The contract costs 1,000,000, and one less is refused.
TEST(KeeperActions, AWaitingKeeperIsHiredForOneContractOnlyWithTheMoney) {
    struct Case {
        const char* what;
        int64_t money;
        bool waiting;  // at his exit point, offered the contract
        Refusal refusal;
    };
    const Case cases[] = {
        {"hired", 1500000, true, Refusal::None},
        {"the price exactly", 1000000, true, Refusal::None},
        {"one short", 999999, true, Refusal::NotEnoughMoney},
        {"at work", 1500000, false, Refusal::Unavailable},
    };
    for (const Case& c : cases) {
        KeeperFixture k;
        HiredKeeper& keeper = *k.satpam;
        // An end day three days ago makes him go home, one five days ahead keeps him at work; the
        // assert below confirms the setup before anything is tested.
        k.Hire(keeper, c.waiting ? k.day.today - 3 : k.day.today + 5);
        ASSERT_EQ(keeper.IsGoingHome(), c.waiting) << c.what;
        const int endDay = keeper.EndContractDay;
        k.SetMoney(c.money);
        ActionProbe probe(k.s.store);
        HireKeeper hire;
        // Here the keeper is passed as a pointer; the text form names him by Stall and Index
        // instead.
        hire.keeper = &keeper;
        const auto answer = griya::state::Try(hire);
        EXPECT_EQ(answer.refusal(), c.refusal) << c.what;
        if (c.refusal == Refusal::None) {
            EXPECT_EQ(k.MoneyNow(), c.money - 1000000) << c.what;
            // Counted from today, not from the lapsed end day: an end at today - 3 becomes today +
            // 14, not today + 11.
            EXPECT_EQ(keeper.EndContractDay, k.day.today + 14) << c.what;
            EXPECT_FALSE(keeper.IsGoingHome()) << c.what;
            EXPECT_TRUE(probe.OneTransactionWith("Currency")) << c.what;
            EXPECT_EQ(probe.WalletEvents(), 1) << c.what;
            EXPECT_EQ(probe.Reported(), std::vector<std::string>{"HireKeeper"}) << c.what;
        } else {
            EXPECT_EQ(k.MoneyNow(), c.money) << c.what;
            EXPECT_EQ(keeper.EndContractDay, endDay) << c.what;
            EXPECT_TRUE(probe.Transactions().empty()) << c.what;
        }
    }
    // Without the site's link there is no keeper to name by kind and index.
    KeeperFixture k;
    EXPECT_EQ(griya::state::RunEncoded(R"(HireKeeper {"Stall":true,"Index":0})").message(),
              "HireKeeper: no stall keeper 0");
}

}  // namespace
}  // namespace griya::test
