#pragma once
// What a pull reads from the translation sheet, checked whole before anything is applied:
// the row keys of column A from row 2 and one column per locale from B. A pull stops (throws
// std::runtime_error) on an empty column A, a blank key, a locale column longer than the keys,
// a locale column headed by another locale, and, through Require, a key the definitions need
// that the sheet lacks. A key repeated in column A keeps its first row, with a warning.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sheets/SheetsService.h"

namespace griya::tools {

// "Sheet!A2:A", "Sheet!B1:1", then "Sheet!B2:B", "Sheet!C2:C", ... one per locale.
std::vector<std::string> PullRanges(const std::string& sheet, size_t localeCount);

class PulledSheet {
public:
    // `answer`: the batch get of PullRanges, in that order.
    PulledSheet(const std::vector<ValueRange>& answer, const std::vector<std::string>& locales);

    bool Has(std::string_view key) const { return rows_.count(std::string(key)) > 0; }
    // Throws naming the key when the sheet has no row for it.
    void Require(const std::string& key) const;
    // The cell of that key in locale `locale`'s column; empty when the cell is.
    const std::string& Cell(const std::string& key, size_t locale) const;
    size_t KeyCount() const { return rows_.size(); }

private:
    std::map<std::string, size_t, std::less<>> rows_;
    std::vector<SheetRows> columns_;
};

// A cell that stands for a missing translation.
inline bool IsNoTranslation(std::string_view cell) { return cell == "-"; }

}  // namespace griya::tools
