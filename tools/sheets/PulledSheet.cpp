/*
 * Turns the answer of a batch get into a lookup from row key and locale index to cell text.
 * PullRanges fixes the order of the ranges, and the constructor relies on it: keys first, header
 * second, then the locale columns. It maps each key to its zero-based row, and Cell uses that row
 * as the index into the columns.
 */
#include "tools/sheets/PulledSheet.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "tools/sheets/A1Range.h"

namespace griya::tools {

std::vector<std::string> PullRanges(const std::string& sheet, size_t localeCount) {
    std::vector<std::string> ranges{sheet + "!A2:A", sheet + "!B1:1"};
    for (size_t t = 0; t < localeCount; ++t) {
        const char letter = LocaleColumnLetter(t);
        ranges.push_back(sheet + "!" + letter + "2:" + letter);
    }
    return ranges;
}

PulledSheet::PulledSheet(const std::vector<ValueRange>& answer, const std::vector<std::string>& locales) {
    // The two extra ranges are the keys and the header: three locales need five ranges.
    if (answer.size() != locales.size() + 2)
        throw std::runtime_error("the sheet answered " + std::to_string(answer.size()) + " ranges, not " +
                                 std::to_string(locales.size() + 2));
    const auto& keys = answer[0].Values;
    if (!keys || keys->empty()) throw std::runtime_error("column A of the sheet holds no keys");
    for (size_t r = 0; r < keys->size(); ++r) {
        const auto& row = (*keys)[r];
        if (row.empty() || row[0].empty())
            throw std::runtime_error("row " + std::to_string(r + 2) + " of column A has no key");
        // emplace leaves an existing entry alone, which is how the first row wins. Index r = 0 is
        // sheet row 2, hence the r + 2 in messages.
        if (!rows_.emplace(row[0], r).second)
            engine::Log::Warning("Sheet key " + row[0] + " is repeated in row " + std::to_string(r + 2) +
                                 "; its first row is used");
    }
    // A column pulled as another language would put translations under the wrong locale.
    if (const auto& header = answer[1].Values; header && !header->empty()) {
        const auto& cells = (*header)[0];
        // Only a filled header cell can contradict a locale; blank cells and a header shorter than
        // the list pass.
        for (size_t t = 0; t < locales.size() && t < cells.size(); ++t)
            if (!cells[t].empty() && cells[t] != locales[t])
                throw std::runtime_error(std::string("column ") + LocaleColumnLetter(t) + " is headed " + cells[t] +
                                         ", not " + locales[t]);
    }
    for (size_t t = 0; t < locales.size(); ++t) {
        const auto& values = answer[t + 2].Values;
        // A longer column holds text that no key claims. A shorter one is fine, since rows cut at
        // the end read as empty in Cell.
        if (values && values->size() > keys->size())
            throw std::runtime_error(std::string("column ") + LocaleColumnLetter(t) + " has " +
                                     std::to_string(values->size()) + " rows, column A only " +
                                     std::to_string(keys->size()));
        columns_.push_back(values.value_or(SheetRows{}));
    }
}

void PulledSheet::Require(const std::string& key) const {
    if (!Has(key)) throw std::runtime_error("the sheet has no row " + key);
}

const std::string& PulledSheet::Cell(const std::string& key, size_t locale) const {
    // Static, so the reference returned for a missing cell stays valid; other references last as
    // long as this PulledSheet.
    static const std::string kEmpty;
    const auto it = rows_.find(key);
    if (it == rows_.end() || locale >= columns_.size()) return kEmpty;
    const auto& column = columns_[locale];
    if (it->second >= column.size() || column[it->second].empty()) return kEmpty;
    return column[it->second][0];
}

}  // namespace griya::tools
