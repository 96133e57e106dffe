/*
 * Keeps each spreadsheet as a folder and each of its tabs as a .csv or .tsv file, and answers
 * range reads and writes on them. Both batch calls parse a range, settle which tab it means, find
 * the tab's file and load its rows once into a map that lives for that call. BatchGet cuts the
 * ranges out of those rows; BatchUpdate changes the rows in memory and writes the files only after
 * the last range has been applied. Nothing is cached between calls, so each call works from the
 * files as they are on disk.
 */
#include "tools/sheets/LocalSheets.h"

#include <map>
#include <stdexcept>

#include "engine/platform/AtomicFile.h"
#include "tools/sheets/A1Range.h"

namespace griya::tools {
namespace fs = std::filesystem;
namespace {

// A name from a settings field or a range becomes one part of a path, never more.
void CheckName(const std::string& what, const std::string& name) {
    // The length 3 is needed to get the NUL character into the search set; without it the string
    // would end before it.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        throw std::runtime_error(what + " \"" + name + "\" cannot name a file");
}

// std::invalid_argument is not a std::runtime_error, so it is rethrown as one; a bad range then
// reaches callers as the same type as the other errors raised here.
A1Range ParseRange(const std::string& text) {
    try {
        return A1Range::Parse(text);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
    }
}

// The extension alone decides, for reading and for writing, so a file keeps its separator when it
// is rewritten.
char Separator(const fs::path& file) { return file.extension() == ".tsv" ? '\t' : ','; }

}  // namespace

LocalSheets::LocalSheets(fs::path folder, SheetFormat newTabs) : folder_(std::move(folder)), newTabs_(newTabs) {}

fs::path LocalSheets::SpreadsheetFolder(const std::string& spreadsheetId) const {
    CheckName("spreadsheet", spreadsheetId);
    return folder_ / spreadsheetId;
}

// An existing file wins over the format set for new tabs. The returned path may name a file that
// does not exist yet; the callers deal with that.
fs::path LocalSheets::TabFile(const std::string& spreadsheetId, const std::string& tab) const {
    CheckName("sheet", tab);
    const fs::path dir = SpreadsheetFolder(spreadsheetId);
    const fs::path csv = dir / (tab + ".csv"), tsv = dir / (tab + ".tsv");
    const bool hasCsv = fs::exists(csv), hasTsv = fs::exists(tsv);
    if (hasCsv && hasTsv)
        throw std::runtime_error("sheet " + tab + " is kept twice: " + csv.string() + " and " + tsv.string());
    if (hasCsv) return csv;
    if (hasTsv) return tsv;
    return newTabs_ == SheetFormat::Tsv ? tsv : csv;
}

std::string LocalSheets::ResolveTab(const std::string& spreadsheetId, const std::string& named) const {
    if (!named.empty()) return named;
    // A range without a tab names the spreadsheet's first tab; a folder has no order, so only
    // a spreadsheet of one tab can answer it.
    std::vector<std::string> tabs;
    const fs::path dir = SpreadsheetFolder(spreadsheetId);
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing, and ends in the error for a spreadsheet without exactly one tab.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".csv" || ext == ".tsv")) tabs.push_back(e.path().stem().string());
    }
    if (tabs.size() != 1) throw std::runtime_error("a range without a sheet name needs a spreadsheet of one sheet");
    return tabs[0];
}

SheetRows LocalSheets::ReadTab(const fs::path& file) const {
    // A missing file reads as an empty tab, which lets BatchUpdate start a new one. BatchGet
    // checks for the file itself before it calls this.
    if (!fs::exists(file)) return {};
    std::string text;
    if (!engine::platform::ReadWholeFile(file, text)) throw std::runtime_error("cannot read " + file.string());
    try {
        return ParseDelimited(text, Separator(file));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// Gives one result per range, in the order asked.
std::vector<ValueRange> LocalSheets::BatchGet(const std::string& spreadsheetId,
                                              const std::vector<std::string>& ranges) {
    if (!fs::is_directory(SpreadsheetFolder(spreadsheetId)))
        throw std::runtime_error("no spreadsheet " + spreadsheetId + " in " + folder_.string());
    std::map<std::string, SheetRows> tabs;
    std::vector<ValueRange> out;
    for (const auto& text : ranges) {
        const A1Range r = ParseRange(text);
        const std::string tab = ResolveTab(spreadsheetId, r.Sheet);
        auto it = tabs.find(tab);
        if (it == tabs.end()) {
            const fs::path file = TabFile(spreadsheetId, tab);
            if (!fs::exists(file)) throw std::runtime_error("no sheet " + tab + " in spreadsheet " + spreadsheetId);
            it = tabs.emplace(tab, ReadTab(file)).first;
        }
        const SheetRows& all = it->second;
        SheetRows rows;
        // The last row is inclusive, hence the + 1 for the loop's end. For "A2:A" on a tab of 4
        // rows the loop runs over indexes 1 to 3; a range that starts below the last row gives no
        // rows.
        const size_t lastRow = r.LastRow ? std::min(*r.LastRow + 1, all.size()) : all.size();
        for (size_t row = r.FirstRow; row < lastRow; ++row) {
            std::vector<std::string> cells;
            const auto& source = all[row];
            const size_t lastCol = r.LastColumn ? std::min(*r.LastColumn + 1, source.size()) : source.size();
            for (size_t col = r.FirstColumn; col < lastCol; ++col) cells.push_back(source[col]);
            while (!cells.empty() && cells.back().empty()) cells.pop_back();
            // Empty rows at the start and in the middle stay in, so that entry i of the result is
            // always sheet row FirstRow + i.
            rows.push_back(std::move(cells));
        }
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        ValueRange vr;
        vr.Range = text;
        // A range with nothing in it leaves Values unset rather than holding an empty list.
        if (!rows.empty()) vr.Values = std::move(rows);
        out.push_back(std::move(vr));
    }
    return out;
}

// Merges the given values into the tabs: cells that no value covers keep their content, and an
// empty string clears a cell. Ranges of the same tab work on the same rows in turn, so where two
// overlap the later one wins.
void LocalSheets::BatchUpdate(const std::string& spreadsheetId, const std::vector<ValueRange>& data) {
    const fs::path dir = SpreadsheetFolder(spreadsheetId);
    struct Tab {
        fs::path file;
        SheetRows rows;
    };
    std::map<std::string, Tab> tabs;
    // Every range is checked and applied in memory first, so a bad one writes nothing.
    for (const auto& vr : data) {
        const A1Range r = ParseRange(vr.Range);
        std::string tabName = r.Sheet;
        if (tabName.empty()) tabName = ResolveTab(spreadsheetId, r.Sheet);
        auto it = tabs.find(tabName);
        if (it == tabs.end()) {
            Tab t;
            t.file = TabFile(spreadsheetId, tabName);
            t.rows = ReadTab(t.file);
            it = tabs.emplace(tabName, std::move(t)).first;
        }
        // The tab is already in the map at this point, so its file is written below even when the
        // range brings no values.
        if (!vr.Values) continue;
        const SheetRows& values = *vr.Values;
        // Parse refuses a last edge before the first, so the subtraction cannot wrap. "B1:1"
        // allows 0 - 0 + 1 = 1 row.
        if (r.LastRow && values.size() > *r.LastRow - r.FirstRow + 1)
            throw std::runtime_error("range " + vr.Range + " holds " + std::to_string(*r.LastRow - r.FirstRow + 1) +
                                     " rows, not " + std::to_string(values.size()));
        SheetRows& rows = it->second.rows;
        for (size_t i = 0; i < values.size(); ++i) {
            const auto& cells = values[i];
            if (r.LastColumn && cells.size() > *r.LastColumn - r.FirstColumn + 1)
                throw std::runtime_error("range " + vr.Range + " holds " +
                                         std::to_string(*r.LastColumn - r.FirstColumn + 1) + " columns, not " +
                                         std::to_string(cells.size()));
            const size_t row = r.FirstRow + i;
            // Writing below the end fills the gap with empty rows.
            if (rows.size() <= row) rows.resize(row + 1);
            auto& target = rows[row];
            // A row is only ever widened. For "B1:1" with two cells the row needs 1 + 2 = 3
            // places; the values go to indexes 1 and 2, and column A is left alone.
            if (target.size() < r.FirstColumn + cells.size()) target.resize(r.FirstColumn + cells.size());
            for (size_t c = 0; c < cells.size(); ++c) target[r.FirstColumn + c] = cells[c];
        }
    }
    std::error_code ec;
    // The folder is made only after every range has passed, so a refused batch leaves no new
    // folder behind. One that already exists is no error.
    fs::create_directories(dir, ec);
    if (ec) throw std::runtime_error("cannot make " + dir.string() + ": " + ec.message());
    // Files are written one after another in order of tab name. A failure stops the loop, and the
    // tabs before it are then already written.
    for (const auto& [name, tab] : tabs) {
        std::string error;
        if (!engine::platform::WriteFileAtomically(tab.file, WriteDelimited(tab.rows, Separator(tab.file)), &error))
            throw std::runtime_error("cannot write " + tab.file.string() + ": " + error);
    }
}

}  // namespace griya::tools
