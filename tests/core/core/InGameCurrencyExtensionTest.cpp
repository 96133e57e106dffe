/*
 * Formats amounts of money as full and shortened text and compares the results with tables. The
 * currency word, its position and the short suffixes are static settings, so SetUp puts them in
 * place before each test and the calls then read them. The same amounts go through the 32-bit,
 * 64-bit and unsigned overloads, which mostly have to agree.
 */
#include "core/core/InGameCurrencyExtension.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/support/Harness.h"

namespace {

using Solvane::Core::Extensions::CurrencyIdentifierPosition;
using Solvane::Core::Extensions::InGameCurrencyExtension;

// Start-up's settings, in a run of their own.
class MoneyTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The leading space is part of the word. The formatter adds one of its own when the word
        // comes last, hence the two spaces in the expected texts.
        InGameCurrencyExtension::SetMoneyIdentifier(" ZR");
        InGameCurrencyExtension::SetMoneyIdentifierPosition(false);
        InGameCurrencyExtension::SetNumberNameIdentifier("k", "jt", "M");
    }
    griya::test::Harness h;
};

TEST_F(MoneyTextTest, FullForms) {
    struct Case {
        int64_t amount;
        const char* text;
    };
    const Case cases[] = {
        {0, "0  ZR"},
        {999, "999  ZR"},
        {1000, "1.000  ZR"},
        {1500, "1.500  ZR"},
        {-1500, "-1.500  ZR"},
        {-999, "-999  ZR"},
        {1234567, "1.234.567  ZR"},
        {std::numeric_limits<int64_t>::max(), "9.223.372.036.854.775.807  ZR"},
        {std::numeric_limits<int64_t>::min(), "-9.223.372.036.854.775.808  ZR"},
    };
    // The lowest 64-bit value has a magnitude one above the highest, so it cannot be formatted by
    // simply negating it in the same type.
    for (const auto& c : cases) {
        EXPECT_EQ(InGameCurrencyExtension::ToMoney(c.amount), c.text) << c.amount;
        // Only amounts that fit are passed to the 32-bit overload; the cast would change the
        // others.
        if (c.amount >= INT32_MIN && c.amount <= INT32_MAX) {
            EXPECT_EQ(InGameCurrencyExtension::ToMoney(static_cast<int32_t>(c.amount)), c.text) << c.amount;
        }
    }
    EXPECT_EQ(InGameCurrencyExtension::ToMoney(std::numeric_limits<uint64_t>::max()),
              "18.446.744.073.709.551.615  ZR");
}

TEST_F(MoneyTextTest, ShortForms) {
    struct Case {
        int64_t amount;
        const char* text;
    };
    const Case cases[] = {
        {0, "0  ZR"},
        {999, "999  ZR"},
        {1000, "1k  ZR"},
        {1999, "1k  ZR"},
        {999999, "999k  ZR"},
        {1000000, "1jt  ZR"},
        {1500000, "1jt  ZR"},  // truncated, never rounded
        {999999999, "999jt  ZR"},
        {1000000000, "1M  ZR"},
        {2147483647, "2M  ZR"},
        {1234000000000, "1.234M  ZR"},
        {-5000000, "-5000000  ZR"},  // negatives are never shortened or grouped
    };
    // Short forms use whole division: 1999 / 1000 gives 1, so "1k". There is no suffix above M, so
    // its count grows and is grouped: 1234000000000 / 1000000000 gives 1234, so "1.234M".
    for (const auto& c : cases) {
        EXPECT_EQ(InGameCurrencyExtension::ToShortMoney(c.amount), c.text) << c.amount;
        EXPECT_EQ(InGameCurrencyExtension::ToShortMoney(c.amount, CurrencyIdentifierPosition::Front, false), c.text);
        if (c.amount >= INT32_MIN && c.amount <= INT32_MAX) {
            EXPECT_EQ(InGameCurrencyExtension::ToShortMoney(static_cast<int32_t>(c.amount)), c.text) << c.amount;
        }
        // A negative amount cast to unsigned would wrap to a huge number, so those cases are left
        // out.
        if (c.amount >= 0) {
            EXPECT_EQ(InGameCurrencyExtension::ToShortMoney(static_cast<uint64_t>(c.amount)), c.text) << c.amount;
        }
    }
    EXPECT_EQ(InGameCurrencyExtension::ToShortMoney(std::numeric_limits<int64_t>::max()), "9.223.372.036M  ZR");
}

TEST_F(MoneyTextTest, WordAtStartAndBeforeStartUp) {
    InGameCurrencyExtension::SetMoneyIdentifier("ZR ");
    InGameCurrencyExtension::SetMoneyIdentifierPosition(true);
    // With the word in front no space is added; the one shown comes from the word itself.
    EXPECT_EQ(InGameCurrencyExtension::ToMoney(int64_t{1500}), "ZR 1.500");
    EXPECT_EQ(InGameCurrencyExtension::ToMoney(uint64_t{1500}), "ZR 1.500");
    EXPECT_EQ(InGameCurrencyExtension::ToMoney(int32_t{1500}), "1.500 ZR ");  // the 32-bit form ignores it
    EXPECT_EQ(InGameCurrencyExtension::ToShortMoney(int32_t{1500}), "ZR 1k");
    // Amounts below 1000 get no suffix.
    EXPECT_EQ(InGameCurrencyExtension::ToShortMoney(int64_t{12}), "ZR 12");

    griya::test::Harness fresh;  // a new run has the built-in word, before start-up sets it
    // The literal is an int, so this takes the 32-bit overload. The built-in word has no space of
    // its own, hence the single one.
    EXPECT_EQ(InGameCurrencyExtension::ToMoney(5), "5 ZR");
}

}  // namespace
