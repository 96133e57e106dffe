// The site's paid actions without their menus: each is refused with what the player is told
// and changes nothing, or pays its exact price once and stores money and site together.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/GameObject.h"
#include "site/actions/SiteActions.h"
#include "state/actions/Actions.h"
#include "state/data/GameEvent.h"
#include "tests/site/SiteFixture.h"

namespace griya::test {
namespace {

// What one run of an action did.
struct Outcome {
    bool ran = false;
    std::string refusal;                           // the refusal's text ("" when it ran)
    std::string popupTitle;                        // the refusal popup's title
    std::vector<std::vector<std::string>> stored;  // the store transactions of the run, keys sorted
    // Calls of Money::OnChanged during the run. A paid action should cause exactly one, so the
    // price is not taken in parts.
    int walletEvents = 0;
    int reported = 0;
};

// Runs the action as a menu does (Run) or from its text (RunEncoded), counting what it did.
Outcome RunIt(SiteGame& g, griya::state::PlayerAction& action, bool byText) {
    Outcome out;
    Money::OnChanged([&out](int64_t) { ++out.walletEvents; });
    const engine::ListenerId listener =
        griya::state::OnActionExecuted.Add([&out](const griya::state::PlayerAction&) { ++out.reported; });
    // The store's list keeps growing, so the entries from this index on are the ones that belong
    // to this run.
    const size_t before = g.f.store->Transactions().size();
    // Asked before the run, because a successful run changes the answer: a plot just bought is
    // refused the next time. It also gives the popup's title when the action runs from its text.
    const griya::state::ActionQuery query = action.Query();
    out.popupTitle = query.popup().title;
    if (byText) {
        // Encoding the action and running the text also checks that its fields survive the way
        // there and back. A refusal on this path starts with the action's name, as in "BuyPlot: no
        // plot "Z"".
        const engine::Status s = griya::state::RunEncoded(griya::state::Encode(action));
        out.ran = s.ok();
        if (!s.ok()) out.refusal = s.message();
    } else {
        // Run tells only whether it ran, so the reason comes from the query made above, without
        // the action's name in front.
        out.ran = griya::state::Run(action);
        if (!out.ran) out.refusal = query.text();
    }
    for (size_t i = before; i < g.f.store->Transactions().size(); ++i) {
        auto keys = g.f.store->Transactions()[i];
        std::sort(keys.begin(), keys.end());
        out.stored.push_back(keys);
    }
    griya::state::OnActionExecuted.Remove(listener);
    return out;
}

using Stored = std::vector<std::vector<std::string>>;
// A new or upgraded room, and a bought plot, also count their game event in the other record.
const Stored kMoneySiteAndEvents = {{"Currency", "Kavling", "Other"}};

// A refusal must leave no trace: nothing stored, no money event and no report of an executed
// action.
void ExpectRefused(const Outcome& o, const std::string& refusal, const char* what) {
    EXPECT_FALSE(o.ran) << what;
    EXPECT_EQ(o.refusal, refusal) << what;
    EXPECT_TRUE(o.stored.empty()) << what;
    EXPECT_EQ(o.walletEvents, 0) << what;
    EXPECT_EQ(o.reported, 0) << what;
}

// Comparing the whole list checks both the number of transactions and the records in each, so
// money and site stored one after the other would fail here.
void ExpectRan(const Outcome& o, const Stored& stored, const char* what) {
    EXPECT_TRUE(o.ran) << what << ": " << o.refusal;
    EXPECT_EQ(o.stored, stored) << what << ": one transaction";
    EXPECT_EQ(o.walletEvents, 1) << what;
    EXPECT_EQ(o.reported, 1) << what;
}

TEST(SiteActions, BuyPlotPaysThePlotsPriceOnceAndRefusesWhatCannotBeBought) {
    struct Case {
        const char* what;
        std::string block;
        int64_t moneyOverPrice;  // the balance minus plot B's price
        bool byText;
        const char* refusal;  // "" for a purchase
    };
    // The refusal texts depend on `byText`: rows run from text expect the action's name in front,
    // and the others expect the bare reason.
    const Case cases[] = {
        {"exactly the price", "B", 0, false, ""},
        {"from its text", "B", 7, true, ""},
        {"one short", "B", -1, false, "Gagal membuka area kavling, uangmu tidak cukup"},
        {"one short, from its text", "B", -1, true, "BuyPlot: Gagal membuka area kavling, uangmu tidak cukup"},
        {"a plot owned already", "A", 0, false, "plot \"A\" is bought already"},
        {"no such plot", "Z", 0, true, "BuyPlot: no plot \"Z\""},
        {"a block in the wrong case", "b", 0, false, "no plot \"b\""},
    };
    for (const auto& c : cases) {
        // Each row gets a new game, so a purchase in one row cannot affect the next.
        SiteGame g;
        KavlingManager& m = g.BuildSite();
        // Index 1 is plot B. Its price sets the balance in every row, also in those that ask for
        // another plot, so those are not refused for want of money.
        const int price = m.KavlingPrice(*m.Kavlings[1]);
        g.SetMoney(price + c.moneyOverPrice);
        BuyPlot buy;
        buy.Block = c.block;
        const Outcome o = RunIt(g, buy, c.byText);
        // An empty text begins with the zero character, which marks a row that expects a purchase.
        if (*c.refusal) {
            ExpectRefused(o, c.refusal, c.what);
            EXPECT_EQ(g.MoneyBalance(), price + c.moneyOverPrice) << c.what;
            // The game starts with one plot owned, so 1 means that nothing was added, and a
            // purchase makes it 2.
            EXPECT_EQ(g.data->Kavlings.size(), 1u) << c.what;
            continue;
        }
        ExpectRan(o, kMoneySiteAndEvents, c.what);
        EXPECT_EQ(Solvane::Data::GameEvent::Get("Kavling_Unlock"), 1) << c.what;
        // The balance began at the price plus this amount, so what is left is the amount itself: 7
        // over the price leaves 7.
        EXPECT_EQ(g.MoneyBalance(), c.moneyOverPrice) << c.what;
        ASSERT_EQ(g.data->Kavlings.size(), 2u) << c.what;
        EXPECT_EQ(g.data->Kavlings.back().Block, "B") << c.what;
        // Buying a plot also opens its first room.
        EXPECT_TRUE(g.Room("B1").Unlocked) << c.what;
        EXPECT_FALSE(buy.Query()) << c.what << ": a second purchase is refused";
    }
}

TEST(SiteActions, BuildRoomBuildsOnlyTheNextRoomForItsPrice) {
    struct Case {
        const char* what;
        std::string block;
        int room;
        int64_t moneyOverPrice;  // the balance minus A2's unlock price
        bool canBuild;           // the site allows building rooms
        bool carInTheWay;
        bool byText;
        const char* refusal;
        const char* popupTitle;
    };
    // Room numbers count from zero: in plot A, 0 is the built A1, 1 is A2, the next to build, and
    // 2 comes after it. Only the refusals over money and the car have a popup title.
    const Case cases[] = {
        {"the next room, exactly the price", "A", 1, 0, true, false, false, "", ""},
        {"from its text", "A", 1, 5, true, false, true, "", ""},
        {"one short", "A", 1, -1, true, false, false, "Gagal membangun ruangan, uangmu tidak cukup",
         "Pembangunan Gagal"},
        {"the car stands in the area", "A", 1, 0, true, true, false,
         "Gagal membangun ruangan, mobilmu menghalangi area pembangunan.", "Pembangunan Gagal"},
        {"a room built already", "A", 0, 0, true, false, false, "room 0 of plot \"A\" is not the next to build", ""},
        {"a room after the next", "A", 2, 0, true, false, true,
         "BuildRoom: room 2 of plot \"A\" is not the next to build", ""},
        {"a plot not bought", "B", 0, 0, true, false, false, "room 0 of plot \"B\" is not the next to build", ""},
        {"building is not open yet", "A", 1, 0, false, false, false, "rooms cannot be built yet", ""},
        {"no such plot", "Q", 1, 0, true, false, true, "BuildRoom: no plot \"Q\"", ""},
    };
    for (const auto& c : cases) {
        SiteGame g;
        KavlingManager& m = g.BuildSite();
        // Set before the action is asked, so that the row about building not being open meets the
        // closed state.
        m.CanUnlockKost = c.canBuild;
        KamarKost& a2 = g.Room("A2");
        const int price = a2.UnlockPrice();
        if (c.carInTheWay) {
            auto* car = engine::NewGameObject("Car");
            // The middle of A2's area is sure to lie within it. The balance in this row is exactly
            // the price, so only the car can cause the refusal.
            car->transform().SetPosition(a2.AreaCol->bounds().center);
            m.PlayerCar = &car->transform();
        }
        g.SetMoney(price + c.moneyOverPrice);
        BuildRoom build;
        build.Block = c.block;
        build.Room = c.room;
        const Outcome o = RunIt(g, build, c.byText);
        // Checked for refused and successful rows alike; a row without a popup expects an empty
        // title.
        EXPECT_EQ(o.popupTitle, c.popupTitle) << c.what;
        if (*c.refusal) {
            ExpectRefused(o, c.refusal, c.what);
            EXPECT_EQ(g.MoneyBalance(), price + c.moneyOverPrice) << c.what;
            // A2 is checked whichever room the row asked for, so a refused request for another
            // room must not build this one either.
            EXPECT_FALSE(a2.Unlocked) << c.what;
            continue;
        }
        ExpectRan(o, kMoneySiteAndEvents, c.what);
        EXPECT_EQ(g.MoneyBalance(), c.moneyOverPrice) << c.what;
        EXPECT_TRUE(a2.Unlocked) << c.what;
        // A1 was recorded already, and A2 makes it two.
        EXPECT_EQ(g.data->Kavlings[0].Kosts.size(), 2u) << c.what;
        // With A2 built the next room is number 2, so the unchanged request for room 1 no longer
        // fits.
        EXPECT_FALSE(build.Query()) << c.what << ": the same room is not built twice";
    }
}

TEST(SiteActions, UpgradeRoomRaisesABuiltRoomOnceForItsPrice) {
    struct Case {
        const char* what;
        std::string block;
        int room;
        int level;  // A1's level before
        int64_t moneyOverPrice;
        bool byText;
        const char* refusal;
    };
    // A room starts at level 1 and the top is 2. Room 99 lies far outside the plot's list and has
    // to be refused like a room that is not built.
    const Case cases[] = {
        {"exactly the price", "A", 0, 1, 0, false, ""},
        {"from its text", "A", 0, 1, 3, true, ""},
        {"one short", "A", 0, 1, -1, false, "Gagal meningkatkan ruangan, uangmu tidak cukup"},
        {"at the top level", "A", 0, 2, 0, false, "room A1 is at the top level"},
        {"a room not built", "A", 1, 1, 0, true, "UpgradeRoom: no built room 1 in plot \"A\""},
        {"a room past the plot", "A", 99, 1, 0, false, "no built room 99 in plot \"A\""},
    };
    for (const auto& c : cases) {
        SiteGame g;
        g.BuildSite();
        KamarKost& a1 = g.Room("A1");
        // Set before the price is read, so that the price is the one for the level the row starts
        // from.
        a1.Level = c.level;
        const int price = a1.UpgradePrice();
        g.SetMoney(price + c.moneyOverPrice);
        UpgradeRoom upgrade;
        upgrade.Block = c.block;
        upgrade.Room = c.room;
        const Outcome o = RunIt(g, upgrade, c.byText);
        if (*c.refusal) {
            ExpectRefused(o, c.refusal, c.what);
            EXPECT_EQ(g.MoneyBalance(), price + c.moneyOverPrice) << c.what;
            // The level is compared with the row's own start, since the row at the top level
            // begins at 2 and not at 1.
            EXPECT_EQ(a1.Level, c.level) << c.what;
            continue;
        }
        ExpectRan(o, kMoneySiteAndEvents, c.what);
        EXPECT_EQ(g.MoneyBalance(), c.moneyOverPrice) << c.what;
        EXPECT_EQ(a1.Level, 2) << c.what;
        // The room in the scene and its saved record hold the level separately, and both must be
        // raised.
        EXPECT_EQ(g.data->Kavlings[0].Kosts[0].Level, 2) << c.what << ": the record has the level";
    }
}

TEST(SiteActions, HireCounterKeeperHiresTheFirstKeeperOnce) {
    SiteGame g;
    g.BuildSite();
    // Fixes the day, so the end of the contract can be checked as a number: hired on day 5, the
    // keeper stays until day 19, which is 14 days later.
    KostClock::CurrentDay = [] { return 5; };
    HireCounterKeeper hire;
    const size_t before = g.f.store->Transactions().size();
    // The action takes no arguments, so its text is an empty object.
    ASSERT_TRUE(griya::state::RunEncoded("HireCounterKeeper {}").ok());
    EXPECT_TRUE(g.data->Loket[0].PenjagaLoketUnlocked);
    EXPECT_EQ(g.data->Loket[0].PenjagaLoketEndOfContractDay, 19);
    EXPECT_EQ(g.f.store->Transactions().size(), before + 1);
    const griya::state::ActionQuery again = griya::state::Try(hire);
    EXPECT_FALSE(again);
    EXPECT_EQ(again.text(), "the counter keeper is hired already");
    // Still only the one transaction of the first hire, so the refused second one stored nothing.
    EXPECT_EQ(g.f.store->Transactions().size(), before + 1);
}

}  // namespace
}  // namespace griya::test
