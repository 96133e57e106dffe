/*
 * Turns whole amounts into display text in two steps: the number is built first, by GroupDigits or
 * by the shortening in Short, and WithWord then attaches the money word. Signed amounts are split
 * into a sign and an unsigned magnitude beforehand, so one set of helpers serves every integer
 * width. The word, its position and the suffixes are read from the per-run settings at each call,
 * so a changed setting shows only in text made afterwards.
 */
#include "core/core/InGameCurrencyExtension.h"

namespace Solvane::Core::Extensions {

namespace {

std::string GroupDigits(uint64_t magnitude, bool negative) {
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out += '-';
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A dot goes in where the digits left are a multiple of three: 1234567 has n = 7, so dots
        // fall before i = 1 and i = 4, giving 1.234.567. The i > 0 test keeps 123456 from starting
        // with a dot.
        if (i > 0 && (n - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

uint64_t Magnitude(int64_t v) {
    // Safe for the smallest value too: negate in unsigned arithmetic.
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

std::string WithWord(const std::string& number, bool atStart) {
    const std::string& word = InGameCurrencyExtension::MoneyIdentifier;
    return atStart ? word + number : number + " " + word;
}

// Shortening shared by every form: `negative` amounts and those up to 999 stay whole.
std::string Short(uint64_t magnitude, bool negative) {
    const bool atStart = InGameCurrencyExtension::IdentifierAtStart;
    if (negative || magnitude <= 999) {
        std::string digits = negative ? "-" + std::to_string(magnitude) : std::to_string(magnitude);
        return WithWord(digits, atStart);
    }
    uint64_t q;
    const std::string* suffix;
    if (magnitude <= 999'999) {
        // Integer division truncates and never rounds up: 1999 gives 1k and 999999 gives 999k.
        q = magnitude / 1'000;
        suffix = &*InGameCurrencyExtension::ThousandIdentifier;
    } else if (magnitude <= 999'999'999) {
        q = magnitude / 1'000'000;
        suffix = &*InGameCurrencyExtension::MillionIdentifier;
    } else {
        q = magnitude / 1'000'000'000;
        suffix = &*InGameCurrencyExtension::BillionIdentifier;
    }
    // Grouping matters only for billions, the one step without an upper limit: 1234567890123 gives
    // q = 1234, shown as 1.234 before its suffix.
    std::string number = GroupDigits(q, false) + *suffix;
    return WithWord(number, atStart);
}

}  // namespace

void InGameCurrencyExtension::SetNumberNameIdentifier(std::string thousands, std::string millions,
                                                      std::string billions) {
    ThousandIdentifier = std::move(thousands);
    MillionIdentifier = std::move(millions);
    BillionIdentifier = std::move(billions);
}

std::string InGameCurrencyExtension::Grouped(int64_t amount) { return GroupDigits(Magnitude(amount), amount < 0); }
std::string InGameCurrencyExtension::Grouped(uint64_t amount) { return GroupDigits(amount, false); }

// The explicit widening picks the signed Grouped; a bare int32_t would be ambiguous between the
// two overloads.
std::string InGameCurrencyExtension::ToMoney(int32_t amount) { return WithWord(Grouped(int64_t{amount}), false); }
std::string InGameCurrencyExtension::ToMoney(int64_t amount) { return WithWord(Grouped(amount), IdentifierAtStart); }
std::string InGameCurrencyExtension::ToMoney(uint64_t amount) { return WithWord(Grouped(amount), IdentifierAtStart); }

std::string InGameCurrencyExtension::ToShortMoney(int32_t amount) {
    return Short(Magnitude(amount), amount < 0);
}
std::string InGameCurrencyExtension::ToShortMoney(int64_t amount, CurrencyIdentifierPosition, bool) {
    return Short(Magnitude(amount), amount < 0);
}
std::string InGameCurrencyExtension::ToShortMoney(uint64_t amount, CurrencyIdentifierPosition, bool) {
    return Short(amount, false);
}

}  // namespace Solvane::Core::Extensions
