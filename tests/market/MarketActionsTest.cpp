// The market's actions without the tablet or the shops' menus: each is refused with what the
// player is told and changes nothing, or pays its exact price once and stores the money with
// the market record in one transaction, reported once; each runs from its text.
#include <gtest/gtest.h>

#include <string>

#include "market/app/MarketActions.h"
#include "market/parking/ParkingActions.h"
#include "market/shops/ShopActions.h"
#include "state/actions/Actions.h"
#include "state/currency/Diamond.h"
#include "state/data/CurrencyData.h"
#include "state/data/GameEvent.h"
#include "tests/market/MarketFixture.h"
#include "tests/state/actions/ActionProbe.h"

namespace griya::test {
namespace {

using griya::state::Refusal;

// One row of a table. The balance must end at money minus paid, so an action that gives the player
// money has a negative paid: collecting 6000 with 100 in hand is written as -6000 and ends at
// 6100.
struct Case {
    const char* what;
    const char* text;  // the action as a console types it
    int64_t money;
    Refusal refusal;
    const char* says;  // the refusal's text ("" when it runs)
    int64_t paid;
};

// Runs each case on a fresh market (`before` shapes its record) and checks the common part;
// `changed` says whether the case's change landed.
void RunTable(const std::vector<Case>& cases, const std::function<void(PasarData&)>& before,
              const std::function<bool(MarketFixture&, const Case&)>& changed) {
    for (const Case& c : cases) {
        // Each case gets its own market, so a change made by one row cannot help or block the
        // next.
        MarketFixture m(before);
        Money::Set(c.money);
        // Made after the starting money is set, so that what it records belongs to the action
        // alone.
        ActionProbe probe(m.f.store);
        auto action = griya::state::Decode(c.text);
        // A failed ASSERT returns from this function only: the remaining rows are skipped, but the
        // calling test goes on with its next table.
        ASSERT_TRUE(action) << c.what << ": " << action.status().message();
        const auto answer = griya::state::Try(**action);
        EXPECT_EQ(answer.refusal(), c.refusal) << c.what;
        EXPECT_EQ(answer.text(), c.says) << c.what;
        EXPECT_EQ(Money::Main().Balance(), c.money - c.paid) << c.what;
        // Compares both ways. A refused row needs the predicate to be false, so it has to describe
        // something that does not already hold in the market the row starts from.
        EXPECT_EQ(changed(m, c), c.refusal == Refusal::None) << c.what;
        if (c.refusal == Refusal::None) {
            const auto stored = probe.Transactions();
            // One transaction must hold everything. "Rezar" has to be in it for each action that
            // runs, and "Currency" joins it when money moved, so a saved game cannot have the
            // payment without the change or the reverse.
            ASSERT_EQ(stored.size(), 1u) << c.what;
            EXPECT_NE(std::find(stored[0].begin(), stored[0].end(), "Rezar"), stored[0].end()) << c.what;
            if (c.paid != 0) {
                EXPECT_NE(std::find(stored[0].begin(), stored[0].end(), "Currency"), stored[0].end()) << c.what;
            }
            // Money coming in counts as well as money going out: a collection gives one event, a
            // free action none.
            EXPECT_EQ(probe.WalletEvents(), c.paid != 0 ? 1 : 0) << c.what;
            EXPECT_EQ(probe.Reported().size(), 1u) << c.what;
        } else {
            EXPECT_TRUE(probe.Transactions().empty()) << c.what;
            EXPECT_TRUE(probe.Reported().empty()) << c.what;
        }
        if (c.refusal == Refusal::NotEnoughMoney) {
            EXPECT_EQ(answer.popup().confirmText, "Top-Up Yuk!") << c.what << ": the market's own store button";
        }
    }
}

TEST(MarketActions, KiosksAndTheCinemaOpenAtTheirPrices) {
    // The exact price passes and one less is refused, which pins the comparison at its edge. The
    // Unavailable rows carry plenty of money, so their refusal must come from the kiosk asked for.
    // Floors count from 0 in the action's text and from 1 in what the player reads.
    const std::vector<Case> kiosks = {
        {"the next kiosk", R"(OpenKiosk {"Floor":0,"Room":2})", 576606, Refusal::None, "", 576606},
        {"one short", R"(OpenKiosk {"Floor":0,"Room":2})", 576605, Refusal::NotEnoughMoney,
         "Gagal membuka kios baru di lantai 1. Uangmu tidak cukup!", 0},
        {"open already", R"(OpenKiosk {"Floor":0,"Room":1})", 5000000, Refusal::Unavailable,
         "kiosk 0,1 is open already or not in the scene", 0},
        {"beyond the floor's kiosks", R"(OpenKiosk {"Floor":0,"Room":12})", 5000000, Refusal::Unavailable,
         "kiosk 0,12 is open already or not in the scene", 0},
        {"a floor not opened", R"(OpenKiosk {"Floor":3,"Room":0})", 5000000, Refusal::Unavailable,
         "kiosk 3,0 is open already or not in the scene", 0},
    };
    // No refused row may open room 2, whichever kiosk it names, so one predicate serves the whole
    // table.
    RunTable(kiosks, nullptr, [](MarketFixture& m, const Case&) { return m.K(0, 2).Unlocked(); });

    // The ground floor is already in a fresh record, so only floors 1 to 4 are added, making the
    // list agree with the count of 5.
    auto allFloors = [](PasarData& d) {
        for (int f = 1; f < 5; ++f) d.Floors.emplace_back(f);
        d.UnlockedFloors = 5;
    };
    // One row is typed with empty braces and the other without: an action that needs no arguments
    // accepts both.
    const std::vector<Case> cinema = {
        {"the cinema", "OpenCinema {}", 1000, Refusal::None, "", 1000},
        {"one short", "OpenCinema", 999, Refusal::NotEnoughMoney, "Gagal membuka area bioskop. Uangmu tidak cukup!", 0},
    };
    RunTable(cinema, allFloors, [](MarketFixture& m, const Case&) { return m.building->BioskopKios->Unlocked(); });
    // A market with only its starting floors refuses the cinema. RunEncoded puts the action's name
    // before the reason, whereas Try in the table gives the text alone.
    MarketFixture ground;
    EXPECT_EQ(griya::state::RunEncoded("OpenCinema").message(),
              "OpenCinema: the cinema's floor is not opened or the cinema is open already");
}

TEST(MarketActions, AKioskIsLetOnTheAgreedTerms) {
    // The refused rows leave out Terms, which shows that the text still decodes without them and
    // the refusal comes from the kiosk or the brand.
    const std::vector<Case> cases = {
        {"an open kiosk",
         R"(RentOutKiosk {"Floor":0,"Room":1,"Brand":"Brand_KopiSenja","Terms":{"TotalRentTime":30,"RemainingRentTime":30,"RentPrice":3000000,"SellTax":10}})",
         1000, Refusal::None, "", 0},
        {"a kiosk not open", R"(RentOutKiosk {"Floor":0,"Room":2,"Brand":"Brand_KopiSenja"})", 1000,
         Refusal::Unavailable, "kiosk 0,2 is not open", 0},
        {"a brand the market does not know", R"(RentOutKiosk {"Floor":0,"Room":1,"Brand":"Brand_Entah"})", 1000,
         Refusal::Unavailable, "no brand \"Brand_Entah\"", 0},
    };
    RunTable(cases, nullptr, [](MarketFixture& m, const Case&) {
        auto& k = m.K(0, 1);
        // No frame runs between the action and this check, so the countdown has not started and
        // the remaining time can be compared exactly with 30.
        return k.Occupied() && k.Data->RentData.RentPrice == 3000000 && k.Data->RentData.RemainingRentTime == 30.0f &&
               m.building->HasAnyKiosAssigned;
    });
}

TEST(MarketActions, ParkingLevelsFeeAndCollection) {
    // A level must be the one directly after the current one: from level 0, asking for 1 is
    // accepted and 2 is refused even with 5000000 in hand.
    const std::vector<Case> upgrades = {
        {"built", R"(UpgradeParking {"Level":1})", 1000000, Refusal::None, "", 1000000},
        {"one short", R"(UpgradeParking {"Level":1})", 999999, Refusal::NotEnoughMoney,
         "Gagal meningkatkan area parkir ke level 1. Uangmu tidak cukup!", 0},
        {"a level skipped", R"(UpgradeParking {"Level":2})", 5000000, Refusal::Unavailable,
         "the parking area is at level 0", 0},
    };
    RunTable(upgrades, nullptr, [](MarketFixture& m, const Case&) { return m.data->ParkingData.Level == 1; });
    // Level 5 would be the next step from 4, so it is the upper limit that refuses it here, not
    // the rule against skipping.
    const std::vector<Case> top = {
        {"past the top", R"(UpgradeParking {"Level":5})", 5000000, Refusal::Unavailable,
         "the parking area is at its top level", 0},
    };
    RunTable(
        top, [](PasarData& d) { d.ParkingData.Level = 4; },
        [](MarketFixture& m, const Case&) { return m.data->ParkingData.Level != 4; });

    // Setting the fee costs nothing and runs with an empty wallet: the market record is stored,
    // but no wallet event may follow.
    const std::vector<Case> fee = {{"a fee", R"(SetParkingFee {"Fee":3500})", 0, Refusal::None, "", 0}};
    RunTable(fee, nullptr, [](MarketFixture& m, const Case&) { return m.data->ParkingData.PricePerVehicle == 3500; });

    const std::vector<Case> collect = {
        {"the cars' fees", "CollectParkingIncome", 100, Refusal::None, "", -6000},
    };
    RunTable(
        collect,
        [](PasarData& d) {
            // The waiting 6000 moves to the wallet and is also added to the lifetime total, 1000 +
            // 6000 = 7000, while the waiting sum falls to 0.
            d.ParkingData.TotalUncollectedIncome = 6000;
            d.ParkingData.TotalIncome = 1000;
        },
        [](MarketFixture& m, const Case&) {
            return m.data->ParkingData.TotalUncollectedIncome == 0 && m.data->ParkingData.TotalIncome == 7000;
        });
}

TEST(MarketActions, AShopBuyPaysItsCurrencyOnlyWhenTheStorageTookTheItem) {
    // RunTable does not fit here: a purchase can cost either currency, and it is stored with the
    // storage's "Inventory" record, not the market's.
    struct ShopCase {
        const char* what;
        const char* text;
        int64_t money, diamonds;
        Refusal refusal;
        const char* says;
        int64_t moneyPaid, diamondsPaid;
    };
    // The lantern costs 120000 money and the escalator 20 diamonds. With 25 diamonds 5 are left;
    // with 15 the message names the missing 5. The unknown shop and item rows hold 25, enough for
    // the escalator, so only the name can cause the refusal.
    const ShopCase cases[] = {
        {"for money", R"(BuyMarketShopItem {"Shop":"Decoration","Key":"HangingDecoration_Lampion"})", 120000, 0,
         Refusal::None, "", 120000, 0},
        {"money one short", R"(BuyMarketShopItem {"Shop":"Decoration","Key":"HangingDecoration_Lampion"})", 119999, 0,
         Refusal::NotEnoughMoney, "Gagal membeli Lampion Kuning. Uangmu tidak cukup!", 0, 0},
        {"for diamonds", R"(BuyMarketShopItem {"Shop":"Decoration","Key":"Escallator_Emas"})", 0, 25, Refusal::None, "",
         0, 20},
        {"diamonds short", R"(BuyMarketShopItem {"Shop":"Decoration","Key":"Escallator_Emas"})", 0, 15,
         Refusal::NotEnoughDiamond, "Gagal membeli Eskalator Emas. Berlianmu kurang 5!", 0, 0},
        {"an unknown shop", R"(BuyMarketShopItem {"Shop":"Pakaian","Key":"Escallator_Emas"})", 0, 25,
         Refusal::Unavailable, "no shop \"Pakaian\"", 0, 0},
        {"an unknown item", R"(BuyMarketShopItem {"Shop":"Decoration","Key":"Lampu_Hilang"})", 0, 25,
         Refusal::Unavailable, "no item \"Lampu_Hilang\"", 0, 0},
    };
    for (const ShopCase& c : cases) {
        MarketFixture m;
        Money::Set(c.money);
        // Written straight into the currency record, before the probe exists, so this is not
        // counted as something the purchase stored.
        Instance::Get<Solvane::Data::CurrencyData>()->Diamond = c.diamonds;
        // Read for each row and compared as a difference, so the check does not depend on where
        // the counter starts. A refused purchase must leave it unchanged.
        const int counted = Solvane::Data::GameEvent::Get("Buy_Item_Decoration");
        ActionProbe probe(m.f.store);
        const auto answer = griya::state::Try(**griya::state::Decode(c.text));
        EXPECT_EQ(answer.refusal(), c.refusal) << c.what;
        EXPECT_EQ(answer.text(), c.says) << c.what;
        EXPECT_EQ(Money::Main().Balance(), c.money - c.moneyPaid) << c.what;
        EXPECT_EQ(Diamond::Main().Balance(), c.diamonds - c.diamondsPaid) << c.what;
        const bool runs = c.refusal == Refusal::None;
        EXPECT_EQ(Solvane::Data::GameEvent::Get("Buy_Item_Decoration"), counted + (runs ? 1 : 0)) << c.what;
        EXPECT_EQ(probe.Transactions().size(), runs ? 1u : 0u) << c.what << ": the wallet and the storage together";
        if (runs) {
            EXPECT_TRUE(probe.OneTransactionWith("Inventory")) << c.what;
        }
        if (c.refusal == Refusal::NotEnoughDiamond) {
            EXPECT_EQ(answer.popup().confirmText, "Top-Up Yuk!") << c.what;
        }
    }
}

}  // namespace
}  // namespace griya::test
