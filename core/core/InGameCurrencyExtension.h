#pragma once
// In-game money as display text, with Indonesian digit grouping ("1.500"). The money word
// and the magnitude suffixes are per-run settings that start-up fills; the word
// it sets begins with a blank, so the game shows "1.500  ZR" (two blanks).
#include <cstdint>
#include <string>

#include "engine/base/PerRun.h"

namespace Solvane::Core::Extensions {

enum class CurrencyIdentifierPosition { Front = 0, Back = 1 };

class InGameCurrencyExtension {
public:
    static inline engine::PerRun<std::string> MoneyIdentifier = std::string("ZR");
    static inline engine::PerRun<bool> IdentifierAtStart = false;
    static inline engine::PerRun<std::string> ThousandIdentifier = std::string("k");
    static inline engine::PerRun<std::string> MillionIdentifier = std::string("jt");
    static inline engine::PerRun<std::string> BillionIdentifier = std::string("M");

    static void SetMoneyIdentifier(std::string identifier) { MoneyIdentifier = std::move(identifier); }
    static void SetMoneyIdentifierPosition(bool atStart) { IdentifierAtStart = atStart; }
    static void SetNumberNameIdentifier(std::string thousands, std::string millions, std::string billions);

    // The grouped amount, a blank and the money word; the 32-bit form always in that order,
    // the 64-bit forms with the word first (no blank) when IdentifierAtStart is set.
    static std::string ToMoney(int32_t amount);
    static std::string ToMoney(int64_t amount);
    static std::string ToMoney(uint64_t amount);

    // Up to 999 (negatives included) the plain digits; from 1000 the truncated thousands,
    // millions or billions, grouped, with their suffix ("1.234M  ZR"). The position and the
    // dot flag of the 64-bit forms change nothing.
    static std::string ToShortMoney(int32_t amount);
    static std::string ToShortMoney(int64_t amount, CurrencyIdentifierPosition position = CurrencyIdentifierPosition::Back,
                                    bool dot = true);
    static std::string ToShortMoney(uint64_t amount, CurrencyIdentifierPosition position = CurrencyIdentifierPosition::Back,
                                    bool dot = true);

    // Digits grouped by three with "." ("-1.500").
    static std::string Grouped(int64_t amount);
    static std::string Grouped(uint64_t amount);
};

}  // namespace Solvane::Core::Extensions
