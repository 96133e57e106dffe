/*
 * Checks that a status carries success or a message, that a result carries a value or such a
 * status, and that misusing either one throws. A small price parser supplies results of both
 * sorts.
 */
#include "engine/base/Status.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

engine::Result<int> ParsePrice(const std::string& text) {
    // The empty text needs its own test: it contains no wrong character, so the search alone would
    // let it through to stoi, which throws. Signs and spaces are refused as well.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return engine::Status::Error("\"" + text + "\" is not a price");
    return std::stoi(text);
}

TEST(Status, OkFailuresCarryTheirMessageAndWhereTheyWereMet) {
    engine::Status ok;
    EXPECT_TRUE(ok);
    EXPECT_EQ(ok.message(), "");
    EXPECT_TRUE(ok.Within("Game.json").ok()) << "ok stays ok";

    auto bad = engine::Status::Error("line 3: expected a number").Within("Game.json");
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.message(), "Game.json: line 3: expected a number");
    // Success is not judged by an empty message.
    EXPECT_FALSE(engine::Status::Error("").ok()) << "a failure without words is still a failure";
}

TEST(Status, AResultHoldsTheValueOrTheStatus) {
    auto price = ParsePrice("1500");
    ASSERT_TRUE(price);
    EXPECT_EQ(*price, 1500);
    EXPECT_TRUE(price.status().ok());

    auto wrong = ParsePrice("Maks");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.status().message(), "\"Maks\" is not a price");
    EXPECT_EQ(wrong.value_or(0), 0);
    // Programming errors, not input faults: reading a missing value, a "failure" that is ok.
    EXPECT_THROW(wrong.value(), std::logic_error);
    // Otherwise the result would hold neither a value nor a reason for lacking one.
    EXPECT_THROW(engine::Result<int>(engine::Status::Ok()), std::logic_error);
}

}  // namespace
