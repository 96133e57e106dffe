// Actions by name: the text form round-trips, bad text is refused with what was wrong, and a
// run stores everything the action touched in one transaction and reports it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core/Instance.h"
#include "state/actions/Actions.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/data/OtherData.h"
#include "state/menus/TopUpPopup.h"
#include "tests/state/StateFixture.h"

namespace griya::test {
namespace {

using griya::state::ActionQuery;
using griya::state::Refusal;

// Pays a fee and moves the day on: two records from one action.
struct PayFeeAndSleep : griya::state::Action<PayFeeAndSleep> {
    // The word that opens the text form and the name that `Decode` looks up; changing it makes
    // texts written earlier unreadable.
    static constexpr const char* kName = "PayFeeAndSleep";
    // The initial values matter: a text that leaves a field out decodes to them.
    int64_t Fee = 0;
    std::string Note;
    template <class V>
    void Visit(V& v) {
        // These strings are the JSON keys, and the order of the calls is their order in the text,
        // so Fee comes before Note. A renamed key breaks texts that use the old one.
        v("Fee", Fee);
        v("Note", Note);
    }
    // Only judges and changes nothing. The popup's text carries the note, and the same text comes
    // back as the refusal message when the action was run from text.
    ActionQuery Query() const override {
        return griya::state::CanPayMoney(Fee, griya::state::TopUpPopup("Gagal", "Uangmu tidak cukup untuk " + Note));
    }
    // Relies on `Query` having allowed the fee. It touches two records, Currency by the payment
    // and Other by the explicit save, which is what lets the test below tell one transaction from
    // two.
    void Execute() override {
        griya::state::PayMoney(Fee);
        auto* other = Instance::Get<Solvane::Data::OtherData>();
        other->CurrentDay += 1;
        other->Save();
    }
};
// Registers the type under its name; `Decode` and the list of names find it through this.
GRIYA_ACTION(PayFeeAndSleep);

TEST(Actions, TheTextFormRoundTripsAndBadTextSaysWhatWasWrong) {
    PayFeeAndSleep fee;
    fee.Fee = 2500;
    // Quotes inside the note force the encoder to escape them and the decoder to undo it.
    fee.Note = "tidur \"nyenyak\"";
    const std::string text = griya::state::Encode(fee);
    EXPECT_EQ(text, R"(PayFeeAndSleep {"Fee":2500,"Note":"tidur \"nyenyak\""})");
    auto back = griya::state::Decode(text);
    ASSERT_TRUE(back) << back.status().message();
    EXPECT_EQ(std::string((*back)->Name()), "PayFeeAndSleep");
    // Encoding the decoded action again compares both fields at once, without needing its concrete
    // type.
    EXPECT_EQ(griya::state::Encode(**back), text);

    struct Case {
        const char* what;
        const char* text;
        const char* says;  // a part of the message
    };
    // Each row fails at a later stage than the one before: no name, an unknown name, fields that
    // do not parse, JSON that is not an object, and then single fields. A misspelt key is refused
    // and not skipped, since otherwise "Fees" would quietly run the action with a fee of 0.
    const Case cases[] = {
        {"nothing", "   ", "no action named"},
        {"an unknown name", "PayFeeAndFly {}", "no action \"PayFeeAndFly\""},
        {"fields that are not JSON", "PayFeeAndSleep {\"Fee\":", "not a JSON object"},
        {"fields that are a list", "PayFeeAndSleep [1]", "not a JSON object"},
        {"a misspelt field", "PayFeeAndSleep {\"Fees\":1}", "Fees"},
        {"a field of the wrong type", "PayFeeAndSleep {\"Fee\":\"banyak\"}", "Fee"},
    };
    for (const auto& c : cases) {
        auto decoded = griya::state::Decode(c.text);
        ASSERT_FALSE(decoded) << c.what;
        // Searches for a part only, so the wording around it may change as long as the culprit is
        // still named.
        EXPECT_NE(decoded.status().message().find(c.says), std::string::npos)
            << c.what << ": " << decoded.status().message();
    }
    // A name alone takes the defaults.
    auto bare = griya::state::Decode("PayFeeAndSleep");
    ASSERT_TRUE(bare);
    EXPECT_EQ(griya::state::Encode(**bare), R"(PayFeeAndSleep {"Fee":0,"Note":""})");
}

TEST(Actions, NamesAreRegisteredOnceEach) {
    // Two actions under one name would make the text form ambiguous, so the registry has to report
    // no clashes.
    EXPECT_TRUE(griya::state::ActionTypes::Instance().Clashes().empty());
    const auto names = griya::state::ActionTypes::Instance().Names();
    // One of the game's own actions beside the one defined here, which shows that both end up in
    // the same registry.
    EXPECT_NE(std::find(names.begin(), names.end(), "BuyItem"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "PayFeeAndSleep"), names.end());
}

TEST(Actions, ARunStoresEverythingInOneTransactionAndReportsOnce) {
    struct Case {
        const char* what;
        bool byText;  // from its text, as a console or a peer sends it; else by Run from a menu
        int64_t money, fee;
        bool runs;
    };
    // The same fee of 2500 against 10000 and then 2000, each by both routes, so the two ways in
    // must agree on the verdict and on what is stored.
    const Case cases[] = {
        {"from a menu", false, 10000, 2500, true},
        {"from its text", true, 10000, 2500, true},
        {"refused from a menu", false, 2000, 2500, false},
        {"refused from its text", true, 2000, 2500, false},
    };
    for (const auto& c : cases) {
        StateFixture f;
        f.Boot();
        f.h.Step(1);
        // Put straight into the record before the transactions are counted, so only the action's
        // own storing shows up later.
        Instance::Get<Solvane::Data::CurrencyData>()->Money = c.money;
        const int day = Instance::Get<Solvane::Data::OtherData>()->CurrentDay;
        std::vector<std::string> reported;
        // Captures a local by reference, so it must not be called once this row has ended.
        griya::state::OnActionExecuted.Add([&](const griya::state::PlayerAction& a) { reported.push_back(a.Name()); });
        const size_t transactions = f.store->Transactions().size();

        bool ran = false;
        std::string refusal;
        if (c.byText) {
            // The text is fixed and does not read the row, so rows that go by text must keep their
            // fee at 2500.
            engine::Status s = griya::state::RunEncoded(R"(PayFeeAndSleep {"Fee":2500,"Note":"sewa"})");
            ran = s.ok();
            refusal = s.message();
        } else {
            PayFeeAndSleep fee;
            fee.Fee = c.fee;
            fee.Note = "sewa";
            ran = griya::state::Run(fee);
        }
        EXPECT_EQ(ran, c.runs) << c.what;
        // Cuts off what was stored before the action, leaving only the transactions it caused.
        const std::vector<std::vector<std::string>> stored(
            f.store->Transactions().begin() + static_cast<long>(transactions), f.store->Transactions().end());
        if (c.runs) {
            ASSERT_EQ(stored.size(), 1u) << c.what << ": one transaction";
            // Both records sit in one list: a payment could not reach the store without the new
            // day that it bought.
            EXPECT_EQ(stored[0], (std::vector<std::string>{"Currency", "Other"})) << c.what;
            EXPECT_EQ(reported, (std::vector<std::string>{"PayFeeAndSleep"})) << c.what;
            // 10000 - 2500 leaves 7500.
            EXPECT_EQ(Money::Main().Balance(), c.money - c.fee) << c.what;
            EXPECT_EQ(Instance::Get<Solvane::Data::OtherData>()->CurrentDay, day + 1) << c.what;
        } else {
            // A refusal leaves no trace: no transaction, not even an empty one, no report and the
            // full balance.
            EXPECT_TRUE(stored.empty()) << c.what;
            EXPECT_TRUE(reported.empty()) << c.what;
            EXPECT_EQ(Money::Main().Balance(), c.money) << c.what;
            if (c.byText) {
                // The message is the action's name, a colon and the popup text with the note put
                // in.
                EXPECT_EQ(refusal, "PayFeeAndSleep: Uangmu tidak cukup untuk sewa") << c.what;
            }
        }
    }
}

}  // namespace
}  // namespace griya::test
