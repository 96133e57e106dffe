/*
 * Pins down the money and diamond wallets, partly at compile time and partly at run time. The
 * concepts and static_asserts fix which expressions on a wallet compile, so misuse fails the build
 * and not a test. The tests boot a fresh game, put a balance in, change it through the operators,
 * `Set` or the simulation's helpers, and then compare the balance and the events heard. The
 * operator table also reads the store's write log, so the start balance has to go in before the
 * listener and the write count are set up.
 */
#include <gtest/gtest.h>
#include <limits>
#include <type_traits>

#include "state/currency/Diamond.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "tests/state/StateFixture.h"

using Solvane::Data::CurrencyData;

namespace {

// Top of the balance range; the saturation rows are built from it so that a plain 64-bit addition
// would overflow.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// `+` and `-` give a change, not a number: it cannot be compared or kept as a balance, and
// only assigning it to the wallet applies it. Test the balance first, then change it.
template <class W>
concept ChangeReadsAsANumber = requires(W& w, int32_t n) { w - n < 0; } || requires(W& w, int32_t n) {
    // Either use alone makes the concept true, so its negation below proves that neither compiles:
    // no comparison of a change and no cast of it to a number. Being a template, a bad expression
    // gives false here where it would otherwise be a compile error.
    static_cast<int64_t>(w + n);
};
static_assert(!ChangeReadsAsANumber<Money> && !ChangeReadsAsANumber<Diamond>);
template <class M, class D>
concept ChangesApplyByAssignment = requires(M& m, D& d, int32_t n) {
    // Only checked for compiling, never run. The wallet itself may be compared with a 64-bit
    // number, unlike the change that `-` returns.
    m = m - n;
    d = d + n;
    m >= int64_t{n};
};
static_assert(ChangesApplyByAssignment<Money, Diamond>);
template <class W>
concept OverwrittenByAnother = requires(W& a, W& b) { a = b; };
static_assert(!OverwrittenByAnother<Money>, "a wallet is not overwritten by another");
// Changes are not assignable to each other either, so one cannot be stored over another and
// applied later.
static_assert(!std::is_assignable_v<WalletChange&, const WalletChange&>);

TEST(Wallet, OperatorTable) {
    struct Case {
        const char* what;
        int64_t start;
        char op;  // '+', '-' or '=' (Money::Set)
        // 64 bits wide for the `Set` rows. The '+' and '-' rows narrow it to int32_t, so their
        // amounts must fit in 32 bits.
        int64_t amount;
        int64_t expected;
    };
    // The big rows would catch a detour through floating point: 16777217 has no exact float and
    // 9007199254740993 no exact double. The limit rows would catch wrapping: kMax - 10 plus 100 is
    // 90 past the top and stays at kMax, and 5 plus the smallest int32_t is far below zero and
    // stops at 0. A negative amount takes with either sign, so 750000 - (-500) is 749500, not
    // 750500.
    const Case cases[] = {
        {"take more than the balance", 750000, '-', 1000000, 0},
        {"a negative add takes", 750000, '+', -500, 749500},
        {"a negative take takes too", 750000, '-', -500, 749500},
        {"add of 0 keeps the balance", 750000, '+', 0, 750000},
        {"exact above 2^24", 16777216, '+', 1, 16777217},
        {"exact above 2^24, take", 16777217, '-', 2, 16777215},
        {"exact far above 2^24", 9007199254740993LL, '+', 2, 9007199254740995LL},
        {"saturates at the 64-bit maximum", kMax - 10, '+', 100, kMax},
        {"reaches the maximum exactly", kMax - 100, '+', 100, kMax},
        {"takes from the maximum", kMax, '-', 1, kMax - 1},
        {"smallest amount taken", 5, '+', std::numeric_limits<int32_t>::min(), 0},
        {"largest amount added", 0, '+', std::numeric_limits<int32_t>::max(), 2147483647},
        {"Set below 0 gives 0", 750000, '=', -5, 0},
        {"Set keeps big values exact", 0, '=', 123456789012345LL, 123456789012345LL},
    };
    for (const auto& c : cases) {
        griya::test::StateFixture f;
        f.Boot();
        auto* currency = Instance::Get<CurrencyData>();
        // Written straight into the record before the listener is added and the writes are
        // counted, so the start value is not taken for a change.
        currency->Money = c.start;
        std::vector<int64_t> events;
        Money::OnChanged([&](int64_t v) { events.push_back(v); });
        const size_t writes = f.store->WriteLog().size();
        if (c.op == '+') Money::Main() = Money::Main() + static_cast<int32_t>(c.amount);
        else if (c.op == '-') Money::Main() = Money::Main() - static_cast<int32_t>(c.amount);
        else Money::Set(c.amount);
        EXPECT_EQ(currency->Money, c.expected) << c.what;
        EXPECT_EQ(static_cast<int64_t>(Money::Main()), c.expected) << c.what;
        // The event carries the new balance, not the difference: taking 500 from 750000 sends
        // 749500. Adding 0 still sends one event and makes one save.
        EXPECT_EQ(events, std::vector<int64_t>{c.expected}) << c.what << ": one event per change";
        ASSERT_EQ(f.store->WriteLog().size(), writes + 1) << c.what << ": one save per change";
        EXPECT_EQ(f.store->WriteLog().back(), "Currency");
        // Looks in the stored text itself, which shows that the record was saved after the change
        // and with all its digits.
        EXPECT_NE(f.store->Get("Currency").find("\"Money\":" + std::to_string(c.expected)), std::string::npos) << c.what;
    }
}

TEST(Wallet, ComparisonsAndDiamonds) {
    griya::test::StateFixture f;
    f.Boot();
    // A new game holds 3 diamonds and 750000 money; testing at the balance and one past it tells
    // `>=` from `>`.
    EXPECT_TRUE(Diamond::Main() >= 3);
    EXPECT_FALSE(Diamond::Main() > 3);
    EXPECT_TRUE(Diamond::Main() <= 3);
    EXPECT_FALSE(Diamond::Main() < 3);
    EXPECT_TRUE(Money::Main() >= 750000);
    EXPECT_TRUE(Money::Main() < 750001);

    std::vector<int64_t> diamondEvents;
    Diamond::OnChanged([&](int64_t v) { diamondEvents.push_back(v); });
    Diamond::Main() = Diamond::Main() + 1500;
    Diamond::Main() = Diamond::Main() - 4;
    // From 3, adding 1500 gives 1503 and taking 4 gives 1499, each reported in order.
    EXPECT_EQ(diamondEvents, (std::vector<int64_t>{1503, 1499}));
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 750000) << "the diamond wallet leaves money alone";
    EXPECT_EQ(Diamond::Main().ToString(), "1.499");
    EXPECT_EQ(Money::Main().ToString(), "750.000  ZR");
}

}  // namespace

// What the simulation pays and takes: one wallet event each, no wrap past the 32-bit range of
// one change, never below zero.
TEST(Wallet, IncomesAndLossesOfTheSimulation) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* what;
        int64_t start;
        // A plain function pointer, so a row can name earning, losing or capping and one loop runs
        // them all.
        void (*change)(int64_t);
        int64_t amount;
        int64_t expected;
        int events;
    };
    // 5 << 32 is 21474836480, about ten times what an int32_t holds, yet it must arrive whole and
    // as one event. A call that leaves the balance alone sends none: earning 0, or a cap of 500000
    // over a balance of 400000. This differs from the `+` operator, where adding 0 does send an
    // event.
    const Case cases[] = {
        {"a rent", 750000, griya::state::EarnMoney, 1000, 751000, 1},
        {"more than one change holds", 10, griya::state::EarnMoney, int64_t{5} << 32, 10 + (int64_t{5} << 32), 1},
        {"up to the top and no further", kMax - 5, griya::state::EarnMoney, 100, kMax, 1},
        {"nothing earned", 750000, griya::state::EarnMoney, 0, 750000, 0},
        {"a thief's take", 750000, griya::state::LoseMoney, 250000, 500000, 1},
        {"a take past the balance leaves nothing", 1000, griya::state::LoseMoney, int64_t{3} << 32, 0, 1},
        {"the cap", 900000, griya::state::CapMoney, 500000, 500000, 1},
        {"under the cap", 400000, griya::state::CapMoney, 500000, 400000, 0},
    };
    for (const auto& c : cases) {
        griya::test::StateFixture f;
        f.Boot();
        // Set before the listener is added, so its own event is not counted.
        Money::Set(c.start);
        int events = 0;
        Money::OnChanged([&](int64_t) { ++events; });
        c.change(c.amount);
        EXPECT_EQ(Money::Main().Balance(), c.expected) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
    }
}
