// The player action shape: a refused action changes nothing; an allowed one pays once and
// saves once.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/core/Instance.h"
#include "state/actions/Actions.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/data/OtherData.h"
#include "tests/state/StateFixture.h"

namespace griya::test {
namespace {

using griya::state::ActionQuery;
using griya::state::Price;
using griya::state::Refusal;

// A stand-in for a renewal: it costs a price and moves the day on by one, saved.
struct Renew : griya::state::PlayerAction {
    // Currency and amount together; `Query` and `Execute` read the same field, so what is judged
    // is also what is paid.
    Price price;
    bool closed = false;  // a refusal of its own, shown as a popup
    // The action's own reason is tested first, so a closed counter is reported even to a player
    // who could not pay. Nothing is changed here, and the test checks that nothing is saved.
    ActionQuery Query() const override {
        if (closed) {
            Solvane::UI::PopupDef popup;
            popup.title = "Tutup";
            popup.text = "Loket sedang tutup";
            return ActionQuery::Refuse(Refusal::Unavailable, popup);
        }
        return griya::state::CanPay(price);
    }
    // Must follow an allowing `Query`, as `Pay` throws on a price that it would have refused. The
    // payment saves Currency and the explicit save stores Other, in that order.
    void Execute() override {
        griya::state::Pay(price);
        auto* other = Instance::Get<Solvane::Data::OtherData>();
        other->CurrentDay += 1;
        other->Save();
    }
};

TEST(PlayerAction, TestsFirstThenPaysOnceAndSavesOnce) {
    // Three times the int32_t maximum, 6442450941: a balance that can cover a price too big for
    // one payment.
    constexpr int64_t kBig = int64_t{3} * std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        ItemCurrencyUsage currency;
        int64_t money, diamonds, amount;
        bool closed;
        Refusal refusal;
    };
    // The limits lie one apart: 350000 against 350000 is allowed and leaves 0, while 349999 is
    // refused. kBig - 1 is refused although the balance covers it, because it does not fit one
    // payment. A negative price is refused too, or paying -50 could add money. In the last row the
    // money suffices, so only the closed flag can be the cause.
    const Case cases[] = {
        {"enough money", ItemCurrencyUsage::Money, 750000, 3, 350000, false, Refusal::None},
        {"exactly the balance", ItemCurrencyUsage::Money, 350000, 3, 350000, false, Refusal::None},
        {"one short", ItemCurrencyUsage::Money, 349999, 3, 350000, false, Refusal::NotEnoughMoney},
        {"more than one payment holds", ItemCurrencyUsage::Money, kBig, 3, kBig - 1, false, Refusal::NotEnoughMoney},
        {"a negative price is refused", ItemCurrencyUsage::Money, 100, 3, -50, false, Refusal::NotEnoughMoney},
        {"diamonds", ItemCurrencyUsage::Diamond, 0, 5, 5, false, Refusal::None},
        {"too few diamonds", ItemCurrencyUsage::Diamond, 999999, 4, 5, false, Refusal::NotEnoughDiamond},
        {"real money goes through the store", ItemCurrencyUsage::InAppPurchase, 999999, 99, 1, false,
         Refusal::InAppPurchaseFailed},
        {"the action's own refusal", ItemCurrencyUsage::Money, 750000, 3, 1000, true, Refusal::Unavailable},
    };
    for (const auto& c : cases) {
        StateFixture f;
        f.Boot();
        f.h.Step(1);
        auto* currency = Instance::Get<Solvane::Data::CurrencyData>();
        currency->Money = c.money;
        currency->Diamond = c.diamonds;
        const int day = Instance::Get<Solvane::Data::OtherData>()->CurrentDay;
        int walletEvents = 0;
        // Both wallets feed one counter, so a payment that also touched the other currency would
        // count as two.
        Money::OnChanged([&](int64_t) { ++walletEvents; });
        Diamond::OnChanged([&](int64_t) { ++walletEvents; });
        // Counted after the balances are set and before `Query`, so a save made by merely asking
        // would be seen.
        const size_t writes = f.store->WriteLog().size();

        Renew renew;
        renew.price = {c.currency, c.amount};
        renew.closed = c.closed;
        // Asked separately from `Run` to compare the exact reason, since `Run` returns only true
        // or false.
        const ActionQuery query = renew.Query();
        EXPECT_EQ(query.refusal(), c.refusal) << c.what;
        EXPECT_EQ(f.store->WriteLog().size(), writes) << c.what << ": Query saved";
        const bool ran = griya::state::Run(renew);
        EXPECT_EQ(ran, c.refusal == Refusal::None) << c.what;

        std::vector<std::string> saved(f.store->WriteLog().begin() + static_cast<long>(writes),
                                       f.store->WriteLog().end());
        if (ran) {
            // The exact list also rules out a second save of the same record.
            EXPECT_EQ(saved, (std::vector<std::string>{"Currency", "Other"})) << c.what << ": one save each";
            EXPECT_EQ(walletEvents, 1) << c.what;
            // The expected rest comes from the wallet that the row pays with: 750000 - 350000 is
            // 400000 money, and 5 - 5 is 0 diamonds.
            const int64_t left = (c.currency == ItemCurrencyUsage::Money ? c.money : c.diamonds) - c.amount;
            EXPECT_EQ(c.currency == ItemCurrencyUsage::Money ? currency->Money : currency->Diamond, left) << c.what;
            EXPECT_EQ(Instance::Get<Solvane::Data::OtherData>()->CurrentDay, day + 1) << c.what;
        } else {
            // Refusals are checked on both wallets, the day, the events and the store, so a
            // payment taken and then given back would still fail.
            EXPECT_TRUE(saved.empty()) << c.what << ": a refusal saved";
            EXPECT_EQ(walletEvents, 0) << c.what;
            EXPECT_EQ(currency->Money, c.money) << c.what;
            EXPECT_EQ(currency->Diamond, c.diamonds) << c.what;
            EXPECT_EQ(Instance::Get<Solvane::Data::OtherData>()->CurrentDay, day) << c.what;
        }
    }
}

// `Pay` is called here without asking first. It throws and does not return a failure, so a caller
// that skips `Query` is noticed.
TEST(PlayerAction, PayingWhatQueryWouldRefuseIsAProgrammingError) {
    StateFixture f;
    f.Boot();
    f.h.Step(1);
    EXPECT_THROW(griya::state::Pay({ItemCurrencyUsage::InAppPurchase, 1}), std::logic_error);
    EXPECT_THROW(griya::state::Pay({ItemCurrencyUsage::Money, -1}), std::logic_error);
    // Still the starting money of a new game: the throw comes before anything is taken.
    EXPECT_EQ(Instance::Get<Solvane::Data::CurrencyData>()->Money, 750000);
}

}  // namespace
}  // namespace griya::test
