/*
 * Reads separated text into rows of cells and writes such rows back. The reader fills one cell,
 * moves it to the current row at a separator and closes the row at a line feed; a quoted cell runs
 * through an inner loop where separators and line breaks are plain text. Both directions drop
 * trailing empty cells and rows but keep the empty ones in between, because callers find cells by
 * position.
 */
#include "tools/sheets/DelimitedText.h"

#include <stdexcept>

namespace griya::tools {

SheetRows ParseDelimited(std::string_view text, char separator) {
    // A file saved by a spreadsheet program may begin with the UTF-8 byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    SheetRows rows;
    std::vector<std::string> row;
    std::string cell;
    size_t line = 1;
    size_t i = 0;
    auto endRow = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        // A line of one empty cell is an empty row.
        if (row.size() == 1 && row[0].empty()) row.clear();
        rows.push_back(std::move(row));
        row.clear();
    };
    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a quoted cell only while the cell is still empty; in ab"c it is kept as
        // text.
        if (c == '"' && cell.empty()) {
            // Line breaks inside the quotes move the line count on, so the opening line is kept
            // for the error text.
            const size_t opened = line;
            ++i;
            for (;;) {
                if (i >= text.size())
                    throw std::runtime_error("line " + std::to_string(opened) + ": a quoted cell never closes");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n') ++line;
                cell.push_back(text[i++]);
            }
            if (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                throw std::runtime_error("line " + std::to_string(line) + ": text after a closing quote");
            continue;
        }
        if (c == separator) {
            row.push_back(std::move(cell));
            cell.clear();
            ++i;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Only the carriage return is dropped here; the line feed after it ends the row on the
            // next turn.
            ++i;
        } else if (c == '\n') {
            endRow();
            ++line;
            ++i;
        } else {
            cell.push_back(c);
            ++i;
        }
    }
    // Closes a last line that has no line feed. After a final line feed both are empty, and no
    // extra row is made.
    if (!cell.empty() || !row.empty()) endRow();
    // Trailing empty cells and rows hold nothing.
    for (auto& r : rows)
        while (!r.empty() && r.back().empty()) r.pop_back();
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

std::string WriteDelimited(const SheetRows& rows, char separator) {
    size_t usedRows = rows.size();
    auto used = [](const std::vector<std::string>& r) {
        size_t n = r.size();
        while (n > 0 && r[n - 1].empty()) --n;
        return n;
    };
    while (usedRows > 0 && used(rows[usedRows - 1]) == 0) --usedRows;
    std::string out;
    for (size_t r = 0; r < usedRows; ++r) {
        const size_t n = used(rows[r]);
        for (size_t c = 0; c < n; ++c) {
            if (c > 0) out.push_back(separator);
            const std::string& cell = rows[r][c];
            // With a comma as separator, the cell a"b goes out as "a""b", while a cell without
            // special characters is written bare.
            if (cell.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos) {
                out += cell;
                continue;
            }
            out.push_back('"');
            for (char ch : cell) {
                if (ch == '"') out.push_back('"');
                out.push_back(ch);
            }
            out.push_back('"');
        }
        // A row without used cells becomes a bare line feed here, which is read back as an empty
        // row in the same place.
        out.push_back('\n');
    }
    return out;
}

}  // namespace griya::tools
