/*
 * Turns the text of a sheet range into bounds counted from 0, and column numbers back into
 * letters. The text is split at the tab mark and at the colon, each side is read as a cell with an
 * optional column and row, and a part missing on the far side leaves that edge open. Text that
 * fails a check raises an error, so a returned range never ends before it starts.
 */
#include "tools/sheets/A1Range.h"

#include <stdexcept>

namespace griya::tools {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct CellRef {
    std::optional<size_t> column;
    std::optional<size_t> row;
};

// Letters then digits, either part missing but not both; false for anything else.
bool ParseCell(std::string_view s, CellRef& out) {
    size_t i = 0;
    if (i < s.size() && IsLetter(s[i])) {
        size_t col = 0;
        while (i < s.size() && IsLetter(s[i])) {
            const char c = static_cast<char>(s[i] & ~0x20);
            // Letters count in base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28, kept as index 27.
            col = col * 26 + static_cast<size_t>(c - 'A' + 1);
            if (col > 18278) return false;  // past "ZZZ": no sheet is that wide
            ++i;
        }
        out.column = col - 1;
    }
    if (i < s.size()) {
        if (!IsDigit(s[i])) return false;
        size_t row = 0;
        while (i < s.size() && IsDigit(s[i])) {
            row = row * 10 + static_cast<size_t>(s[i] - '0');
            // Checked at each digit, so a long run of digits is refused before the number can
            // overflow.
            if (row > 10000000) return false;
            ++i;
        }
        // Sheet rows start at 1; a row 0 would wrap round in the subtraction below.
        if (row == 0) return false;
        out.row = row - 1;
    }
    return i == s.size() && (out.column || out.row);
}

}  // namespace

A1Range A1Range::Parse(std::string_view text) {
    const auto bad = [&] { return std::invalid_argument("not a sheet range: \"" + std::string(text) + "\""); };
    A1Range r;
    std::string_view cells = text;
    // The last '!' splits the text, so a tab name may itself hold one.
    if (auto bang = text.rfind('!'); bang != std::string_view::npos) {
        r.Sheet = std::string(text.substr(0, bang));
        if (r.Sheet.size() >= 2 && r.Sheet.front() == '\'' && r.Sheet.back() == '\'')
            r.Sheet = r.Sheet.substr(1, r.Sheet.size() - 2);
        if (r.Sheet.empty()) throw bad();
        cells = text.substr(bang + 1);
    }
    const auto colon = cells.find(':');
    CellRef first, last;
    if (!ParseCell(cells.substr(0, colon), first)) throw bad();
    if (colon == std::string_view::npos) {
        // One cell, a whole column ("A") or a whole row ("3").
        r.FirstColumn = first.column.value_or(0);
        r.FirstRow = first.row.value_or(0);
        if (first.column && first.row) {
            r.LastColumn = first.column;
            r.LastRow = first.row;
        } else if (first.column) {
            r.LastColumn = first.column;
        } else {
            r.LastRow = first.row;
        }
        return r;
    }
    if (!ParseCell(cells.substr(colon + 1), last)) throw bad();
    r.FirstColumn = first.column.value_or(0);
    r.FirstRow = first.row.value_or(0);
    // "B1:1" gives first column 1, first row 0, no last column and last row 0.
    r.LastColumn = last.column;
    r.LastRow = last.row;
    if ((r.LastColumn && *r.LastColumn < r.FirstColumn) || (r.LastRow && *r.LastRow < r.FirstRow)) throw bad();
    return r;
}

std::string ColumnName(size_t column) {
    std::string out;
    size_t n = column + 1;
    // There is no zero digit, hence the n - 1: column 27 starts as n = 28 and gives 'B', then n =
    // 27 / 26 = 1 puts 'A' in front.
    while (n > 0) {
        out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return out;
}

char LocaleColumnLetter(size_t locale) {
    static constexpr std::string_view kLetters = "BCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (locale >= kLetters.size())
        throw std::runtime_error("the sheet has columns B to Z only: no room for locale column " +
                                 std::to_string(locale + 1));
    return kLetters[locale];
}

}  // namespace griya::tools
