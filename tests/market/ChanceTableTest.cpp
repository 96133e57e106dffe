/*
 * Tests the weighted draw behind the shoppers' choices. A small helper owns a set of options and a
 * table pointing to them, so a test can pass a fixed draw and know the winner. Other tests roll at
 * random and compare shares, or capture the log to count warnings. The last one loads the shipped
 * tables and resolves their options by key.
 */
#include <gtest/gtest.h>

#include "engine/content/Definitions.h"
#include "market/shoppers/ChanceTable.h"
#include "tests/support/Harness.h"

namespace {

// A table over options made in the test; the draw is given, so each case is exact.
struct Table {
    // The table below keeps pointers into this list, so the list must not grow or move once the
    // constructor is done.
    std::vector<ChanceOption> options;
    ChanceTable table;

    explicit Table(std::initializer_list<float> weights) {
        int i = 0;
        for (float w : weights) options.push_back({"o" + std::to_string(i), "Opsi " + std::to_string(i++), w});
        std::vector<const ChanceOption*> list;
        // Addresses are taken only after all options are in place, since adding to the vector may
        // move the earlier ones.
        for (const auto& o : options) list.push_back(&o);
        table = ChanceTable::Of(std::move(list));
    }
    // Index of the option a draw picks, -1 for none.
    int Pick(float draw) const {
        const ChanceOption* o = table.Pick(draw);
        // The winner is an element of this same vector, so subtracting the start gives its index.
        return o ? static_cast<int>(o - options.data()) : -1;
    }
};

TEST(ChanceTable, PickFollowsTheRunningSums) {
    struct Case {
        const char* what;
        std::initializer_list<float> weights;
        float draw;
        int expected;
    };
    // The winner is the first option whose running sum is not below the draw. For weights 3, -1, 2
    // the sums are 3, 2, 4: a draw of 2.5 stops at the first and 3.5 at the third, and the second
    // can never be reached first. The total is checked as well: with 1, -3 a draw of 0 would fit
    // the first sum, yet the total of -2 gives none.
    const Case cases[] = {
        {"one option always wins", {4}, 0.0f, 0},
        {"one option always wins, top end", {4}, 4.0f, 0},
        {"a draw on a running sum goes to the earlier option", {1, 1}, 1.0f, 0},
        {"just past the sum goes on", {1, 1}, 1.0001f, 1},
        {"a weight-0 head wins only at exactly 0", {0, 5}, 0.0f, 0},
        {"a weight-0 head loses above 0", {0, 5}, 0.0001f, 1},
        {"a weight-0 option not first never wins", {2, 0, 3}, 2.0f, 0},
        {"a negative weight: up to 3 the first", {3, -1, 2}, 3.0f, 0},
        {"a negative weight: above 3 the third", {3, -1, 2}, 3.5f, 2},
        {"a negative weight: the second never", {3, -1, 2}, 2.5f, 0},
        {"an empty table gives none", {}, 0.0f, -1},
        {"all zero gives none", {0, 0}, 0.0f, -1},
        {"a negative sum gives none", {1, -3}, 0.0f, -1},
    };
    for (const auto& c : cases) {
        Table t(c.weights);
        EXPECT_EQ(t.Pick(c.draw), c.expected) << c.what;
    }
}

TEST(ChanceTable, RollWarnsOncePerRollWhenNothingCanWin) {
    griya::test::Harness h;
    engine::Log::StartCapture();
    for (auto weights : {std::initializer_list<float>{}, {0, 0}, {2, -5}}) {
        Table t(weights);
        // Clears the log so that the count below covers this table's two rolls only.
        engine::Log::ClearCaptured();
        EXPECT_EQ(t.table.Roll(), nullptr);
        EXPECT_EQ(t.table.Roll(), nullptr);
        EXPECT_EQ(engine::Log::Count("Total chance is zero or less!"), 2u);
    }
    engine::Log::StopCapture();
}

TEST(ChanceTable, OddsFollowRelativeWeights) {
    griya::test::Harness h(7);
    Table small({3, 7});
    Table large({30, 70});
    int firstSmall = 0, firstLarge = 0;
    const int rolls = 20000;
    for (int i = 0; i < rolls; ++i) {
        // The comparison adds 1 when the first option wins and 0 otherwise.
        firstSmall += small.table.Roll() == &small.options[0];
        firstLarge += large.table.Roll() == &large.options[0];
    }
    // Both tables give the first option 3/10. Over 20000 rolls the standard deviation of the share
    // is about 0.003, so 0.02 leaves ample room for chance.
    EXPECT_NEAR(firstSmall / double(rolls), 0.3, 0.02);
    EXPECT_NEAR(firstLarge / double(rolls), 0.3, 0.02);
}

TEST(ChanceTable, SimulationCountsAlikeNamesOnOneLine) {
    griya::test::Harness h(3);
    Table t({1, 1});
    // The simulation counts by display name, so two options sharing a name fall into one result
    // with all 1000 rolls.
    t.options[1].optionName = t.options[0].optionName;
    t.table.numberOfRolls = 1000;
    engine::Log::StartCapture();
    t.table.RunSimulation();
    ASSERT_EQ(t.table.results.size(), 1u);
    EXPECT_EQ(t.table.results[0].second, 1000);
    EXPECT_TRUE(engine::Log::Contains("--- Simulation Complete (1000 Rolls) ---"));
    EXPECT_TRUE(engine::Log::Contains("Opsi 0: 1000 rolls (100.00%)"));

    Table empty({});
    // Without options the simulation logs a message instead of results.
    empty.table.RunSimulation();
    EXPECT_TRUE(engine::Log::Contains("No ChanceTable or options assigned."));
    engine::Log::StopCapture();
}

TEST(ChanceTable, BarColours) {
    EXPECT_EQ(ChanceOption::GetBarColor(50).g, 1.0f);
    EXPECT_EQ(ChanceOption::GetBarColor(50).r, 0.0f);
    // 20 still belongs to the middle colour and 19.99 does not, so the lower bound is inclusive.
    EXPECT_FLOAT_EQ(ChanceOption::GetBarColor(20).g, 0.92156863f);
    EXPECT_EQ(ChanceOption::GetBarColor(19.99f).g, 0.0f);
}

// The shipped tables: every option they name exists, and none sums to 0 or less.
TEST(ChanceTable, AuthoredTablesResolveAndCanDraw) {
    griya::test::Harness h;
    const auto& tables = engine::content::Definitions<ChanceTable>::Shared();
    ASSERT_GE(tables.size(), 4u);
    engine::Log::StartCapture();
    for (const auto& e : tables.Entries()) {
        // Options() holds the entries that were found and options the ones written in the table,
        // so equal sizes mean that none was dropped.
        EXPECT_EQ(e->value.Options().size(), e->value.options.size()) << e->key;
        EXPECT_GT(e->value.TotalPercentage(), 0.0f) << e->key;
    }
    EXPECT_FALSE(engine::Log::Contains("names no option"));

    // An entry naming no option is dropped with an error line; the rest still draws.
    ChanceTable broken;
    broken.key = "Rusak";
    broken.options = {engine::content::Asset<ChanceOption>("Masuk_Toko"),
                      engine::content::Asset<ChanceOption>("Tidak_Ada")};
    // The first call resolves the keys, drops the unknown one and logs it; later calls reuse that
    // result.
    EXPECT_EQ(broken.Options().size(), 1u);
    EXPECT_EQ(engine::Log::Count("names no option"), 1u);
    // Only the weight of the option that was found is left in the total.
    EXPECT_FLOAT_EQ(broken.TotalPercentage(), 65.0f);
    EXPECT_EQ(broken.Options().size(), 1u);
    EXPECT_EQ(engine::Log::Count("names no option"), 1u) << "dropped once, not at every use";
    engine::Log::StopCapture();
}

}  // namespace
