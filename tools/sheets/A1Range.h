#pragma once
// A range of a sheet in A1 notation as the translation tools name them: "Sheet1!A2:A" (a
// column from row 2 down), "Sheet1!B1:1" (a row from column B on), "A1:C3", "B2:B" (no tab:
// the spreadsheet's only tab). Rows and columns are counted from 0 here.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace griya::tools {

struct A1Range {
    std::string Sheet;  // empty when the text names no tab
    size_t FirstColumn = 0;
    size_t FirstRow = 0;
    std::optional<size_t> LastColumn;  // none: open to the right
    std::optional<size_t> LastRow;     // none: open downwards

    // Throws std::invalid_argument naming the text when it is not a range.
    static A1Range Parse(std::string_view text);
};

// "A" for 0, "Z" for 25, "AA" for 26.
std::string ColumnName(size_t column);

// The letter of the sheet column that holds locale position `locale` (0 is B): the layout
// has single letters only, so a 26th locale column is an error (std::runtime_error).
char LocaleColumnLetter(size_t locale);

}  // namespace griya::tools
