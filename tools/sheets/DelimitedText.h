#pragma once
// Comma- and tab-separated sheet files with the usual quoting: a cell holding the separator,
// a quote or a line break is written in double quotes, a quote inside doubled. Rows may be
// ragged; trailing empty cells and rows are not written. Cells are raw text: nothing is read
// as a number, date or formula.
#include <string>
#include <string_view>
#include <vector>

namespace griya::tools {

using SheetRows = std::vector<std::vector<std::string>>;

// Throws std::runtime_error for a quoted cell that never closes or text after a closing quote.
SheetRows ParseDelimited(std::string_view text, char separator);
std::string WriteDelimited(const SheetRows& rows, char separator);

}  // namespace griya::tools
