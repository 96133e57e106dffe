// Renewing the counter keeper's contract as an action, without the counter menu: refused with
// what the player is told, or paid once for the days the contract lacks.
#include <gtest/gtest.h>

#include <string>

#include "state/actions/Actions.h"
#include "tenants/counter/CounterActions.h"
#include "tenants/counter/LoketMenu.h"
#include "tests/business/KeeperFixture.h"

namespace griya::test {
namespace {

TEST(RenewCounterKeeper, PaysTheDaysTheContractLacksOnce) {
    struct Case {
        const char* what;
        int counter;
        int daysLeft;
        // Offset from the price worked out for the case: 0 is just enough, -1 is one short and 11
        // leaves change, so the expected balance after a renewal is this number itself.
        int64_t moneyOverPrice;
        bool byText;
        const char* refusal;
    };
    const Case cases[] = {
        {"five days left, exactly the price", 0, 5, 0, false, ""},
        {"from its text", 0, 7, 11, true, ""},
        {"a lapsed contract", 0, -2, 0, false, ""},
        {"one short", 0, 5, -1, false, "Gagal memperbarui kontrak penjaga loket, uangmu tidak cukup"},
        {"one short, from its text", 0, 5, -1, true,
         "RenewCounterKeeper: Gagal memperbarui kontrak penjaga loket, uangmu tidak cukup"},
        {"no such counter", 3, 5, 0, true, "RenewCounterKeeper: counter 3 has no keeper"},
    };
    for (const auto& c : cases) {
        KeeperFixture k;
        // Negative days put the end of the contract in the past: with -2 it ended two days before
        // today.
        k.Hire(*k.satpam, k.day.today + c.daysLeft);
        const int price = LoketMenu::RenewalPrice(c.daysLeft, k.satpam->KeeperContractPrice());
        k.SetMoney(price + c.moneyOverPrice);
        int walletEvents = 0, reported = 0;
        Money::OnChanged([&](int64_t) { ++walletEvents; });
        griya::state::OnActionExecuted.Add([&](const griya::state::PlayerAction&) { ++reported; });
        // Counted after the hire and the wallet are set up, so only what the action itself stores
        // is measured.
        const size_t before = k.s.store->Transactions().size();

        RenewCounterKeeper renew;
        renew.Counter = c.counter;
        bool ran = false;
        std::string refusal;
        if (c.byText) {
            const engine::Status st = griya::state::RunEncoded(griya::state::Encode(renew));
            ran = st.ok();
            if (!ran) refusal = st.message();
        } else {
            // Run returns only whether it ran, so the reason is asked for beforehand. On the text
            // path it comes back in the status, with the action's name in front.
            refusal = renew.Query().text();
            ran = griya::state::Run(renew);
        }
        const size_t stored = k.s.store->Transactions().size() - before;
        if (*c.refusal) {
            EXPECT_FALSE(ran) << c.what;
            EXPECT_EQ(refusal, c.refusal) << c.what;
            EXPECT_EQ(k.MoneyNow(), price + c.moneyOverPrice) << c.what;
            EXPECT_EQ(k.satpam->EndContractDay, k.day.today + c.daysLeft) << c.what;
            EXPECT_EQ(stored, 0u) << c.what;
            EXPECT_EQ(walletEvents, 0) << c.what;
            EXPECT_EQ(reported, 0) << c.what;
            continue;
        }
        EXPECT_TRUE(ran) << c.what << ": " << refusal;
        EXPECT_EQ(k.MoneyNow(), c.moneyOverPrice) << c.what;
        // The contract is filled up to 14 days from today and not extended by 14: five days left
        // gain nine, seven gain seven, and one that lapsed two days ago gains sixteen.
        EXPECT_EQ(k.satpam->EndContractDay, k.day.today + 14) << c.what;
        EXPECT_EQ(stored, 1u) << c.what << ": one transaction";
        EXPECT_EQ(walletEvents, 1) << c.what;
        EXPECT_EQ(reported, 1) << c.what;
    }
    // A lapsed keeper still at work renews for the price of a new contract, never more.
    for (int lapsed : {-1, -5, -40})
        EXPECT_EQ(LoketMenu::RenewalPrice(lapsed, 1000000), LoketMenu::RenewalPrice(0, 1000000)) << lapsed;
    // Nine days are missing. A fourteenth of 1000000 rounded down is 71428, and 9 * 71428 =
    // 642852; rounding only at the end would give 642857.
    EXPECT_EQ(LoketMenu::RenewalPrice(5, 1000000), 642852);
}

}  // namespace
}  // namespace griya::test
