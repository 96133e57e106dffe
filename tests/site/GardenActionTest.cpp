// Building the garden as an action, without its popup: refused with what the player is told,
// or paid once with money and site stored together.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "site/actions/SiteActions.h"
#include "site/garden/Taman.h"
#include "state/actions/Actions.h"
#include "tests/site/OutdoorFixture.h"

namespace griya::test {
namespace {

// Every case gets a fresh scene and runs the same action either directly or through its encoded
// text. A refusal has to leave the game exactly as it was, while a success has to show up once in
// each place that counts it.
TEST(BuildGarden, PaysThePriceOnceAndRefusesWhatCannotBeBuilt) {
    struct Case {
        const char* what;
        std::string garden;
        // Added to the garden's price to make the starting balance, so it is also what a
        // successful purchase leaves: 9 over the price ends at 9, and -1 starts one short.
        int64_t moneyOverPrice;
        bool builtBefore;
        bool byText;
        const char* refusal;
        const char* popupTitle;
    };
    const Case cases[] = {
        {"exactly the price", "Taman_1", 0, false, false, "", ""},
        {"from its text", "Taman_1", 9, false, true, "", ""},
        {"one short", "Taman_1", -1, false, false, "Gagal membangun area taman, uangmu tidak cukup",
         "Pembangunan Gagal"},
        {"built already", "Taman_1", 0, true, true, "BuildGarden: garden \"Taman_1\" is built already", ""},
        {"no such garden", "Taman_9", 0, false, true, "BuildGarden: no garden \"Taman_9\"", ""},
    };
    for (const auto& c : cases) {
        OutdoorScene s;
        // Taman_1 supplies the price even for the case that names Taman_9, where it only sets a
        // balance.
        Taman& t = s.At<Taman>("Upkeep/Taman_1");
        if (c.builtBefore) t.Unlock();
        s.g.SetMoney(t.UnlockPrice + c.moneyOverPrice);
        // Counted after the optional Unlock, so a record made by that earlier build belongs to the
        // baseline.
        const size_t gardens = s.g.data->Taman.size();
        int walletEvents = 0, reported = 0;
        Money::OnChanged([&](int64_t) { ++walletEvents; });
        griya::state::OnActionExecuted.Add([&](const griya::state::PlayerAction&) { ++reported; });
        // The size before the run serves twice: subtracted later it gives the number of new
        // transactions, and as an index it finds the first of them.
        const size_t before = s.g.f.store->Transactions().size();

        BuildGarden build;
        build.Garden = c.garden;
        // Asked before the run, because a successful build changes the state the query describes.
        // A direct run has no message of its own here, so its refusal is read from this query.
        const griya::state::ActionQuery query = build.Query();
        EXPECT_EQ(query.popup().title, c.popupTitle) << c.what;
        bool ran = false;
        std::string refusal;
        if (c.byText) {
            const engine::Status st = griya::state::RunEncoded(griya::state::Encode(build));
            ran = st.ok();
            if (!ran) refusal = st.message();
        } else {
            ran = griya::state::Run(build);
            if (!ran) refusal = query.text();
        }
        const size_t stored = s.g.f.store->Transactions().size() - before;
        if (*c.refusal) {
            EXPECT_FALSE(ran) << c.what;
            EXPECT_EQ(refusal, c.refusal) << c.what;
            EXPECT_EQ(stored, 0u) << c.what;
            EXPECT_EQ(walletEvents, 0) << c.what;
            EXPECT_EQ(reported, 0) << c.what;
            EXPECT_EQ(s.g.MoneyBalance(), t.UnlockPrice + c.moneyOverPrice) << c.what;
            EXPECT_EQ(s.g.data->Taman.size(), gardens) << c.what;
            continue;
        }
        EXPECT_TRUE(ran) << c.what << ": " << refusal;
        ASSERT_EQ(stored, 1u) << c.what;
        auto keys = s.g.f.store->Transactions()[before];
        // Sorted because the order of keys within the transaction does not matter, only that both
        // went in together.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"Currency", "Kavling"})) << c.what;
        EXPECT_EQ(walletEvents, 1) << c.what;
        EXPECT_EQ(reported, 1) << c.what;
        EXPECT_EQ(s.g.MoneyBalance(), c.moneyOverPrice) << c.what;
        EXPECT_TRUE(t.Unlocked()) << c.what;
        ASSERT_EQ(s.g.data->Taman.size(), 1u) << c.what;
        // Compares addresses: the garden must work on the stored record itself, not on a copy.
        EXPECT_EQ(t.Data, &s.g.data->Taman[0]) << c.what;
    }
}

}  // namespace
}  // namespace griya::test
