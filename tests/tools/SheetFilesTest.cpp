// The sheet files under the translation tools: A1 ranges, CSV/TSV text, and the local
// spreadsheet's batch get and update.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/Harness.h"
#include "tools/sheets/A1Range.h"
#include "tools/sheets/DelimitedText.h"
#include "tools/sheets/LocalSheets.h"

using namespace griya::tools;
namespace fs = std::filesystem;

namespace {

// Reads the bytes unconverted, so line ends in a comparison are the ones on disk. A file that
// cannot be opened gives an empty string, which then fails the comparison instead of throwing.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SheetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests of this fixture do not write into
        // one another's spreadsheets.
        dir_ = fs::temp_directory_path() /
               ("griya-sheets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted run never reaches TearDown; its leftovers would show up here as extra tabs.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "book");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line reads it. The parent folder must exist already; SetUp makes "book".
    void Put(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel, std::ios::binary) << text; }
    fs::path dir_;
    griya::test::Harness h_;
};

}  // namespace

TEST(A1Range, ParsesTheRangesTheToolsName) {
    struct Case {
        const char* what;
        const char* text;
        std::string sheet;
        size_t col, row;
        // An empty optional is a side the range leaves open. "A2:A" stops at column 0 but has no
        // last row; "B1:1" stops at row 0 but has no last column.
        std::optional<size_t> lastCol, lastRow;
    };
    // Columns and rows count from 0 in the result and from 1 in the text: "AA10" is column 26, row
    // 9. A single cell is a range whose last cell equals its first.
    const Case cases[] = {
        {"keys column from row 2", "Sheet1!A2:A", "Sheet1", 0, 1, 0, std::nullopt},
        {"locale row from column B", "Sheet1!B1:1", "Sheet1", 1, 0, std::nullopt, 0},
        {"a locale column", "Sheet1!C2:C", "Sheet1", 2, 1, 2, std::nullopt},
        {"no tab named", "B2:B", "", 1, 1, 1, std::nullopt},
        {"a box", "Tab!A1:C3", "Tab", 0, 0, 2, 2},
        {"a quoted tab name", "'My Tab'!Z2:Z", "My Tab", 25, 1, 25, std::nullopt},
        {"two-letter column", "AA10", "", 26, 9, 26, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const A1Range r = A1Range::Parse(c.text);
        EXPECT_EQ(r.Sheet, c.sheet);
        EXPECT_EQ(r.FirstColumn, c.col);
        EXPECT_EQ(r.FirstRow, c.row);
        EXPECT_EQ(r.LastColumn, c.lastCol);
        EXPECT_EQ(r.LastRow, c.lastRow);
    }
    // Rows start at 1, so "A0" has no index. "B2:A1" and "A2:A1" end before they begin; they are
    // refused, not swapped. A "!" or ":" needs something on both sides.
    for (const char* bad : {"", "Sheet1!", "!A1", "A0", "B2:A1", "A2:A1", "A-1", "Sheet1!A2:"})
        EXPECT_THROW(A1Range::Parse(bad), std::invalid_argument) << bad;
}

TEST(A1Range, LocaleColumnsRunFromBToZAndNoFurther) {
    // The index is that of a locale, not of a column: locale 0 goes to B because column A holds
    // the row keys. Locale 24 reaches Z, and 25 throws, although ColumnName itself goes on to AA.
    EXPECT_EQ(LocaleColumnLetter(0), 'B');
    EXPECT_EQ(LocaleColumnLetter(1), 'C');
    EXPECT_EQ(LocaleColumnLetter(24), 'Z');
    EXPECT_THROW(LocaleColumnLetter(25), std::runtime_error);
    EXPECT_EQ(ColumnName(0), "A");
    EXPECT_EQ(ColumnName(25), "Z");
    EXPECT_EQ(ColumnName(26), "AA");
}

TEST(DelimitedText, QuotesWhatNeedsItAndReadsItBackInBothSeparators) {
    // No row here ends in an empty cell and the last row is not empty, since the writer would trim
    // those and the round trip would not be exact. The empty second row stays because others
    // follow it.
    const SheetRows rows = {
        {"key", "plain", "with, comma", "with\ttab", "say \"hi\"", "two\nlines", "=1+2", "007", "-"},
        {},
        {"ragged"},
        {"", "", "gap before"},
    };
    for (char sep : {',', '\t'}) {
        SCOPED_TRACE(sep == ',' ? "csv" : "tsv");
        const std::string text = WriteDelimited(rows, sep);
        EXPECT_EQ(ParseDelimited(text, sep), rows);
    }
    // The two empty cells after "b,c" are cut, then both rows left without content at the end go
    // too, leaving one line.
    EXPECT_EQ(WriteDelimited({{"a", "b,c", "", ""}, {}, {""}}, ','), "a,\"b,c\"\n");
    // Only the separator in use forces quotes: in TSV the tab is quoted and the comma is not.
    EXPECT_EQ(WriteDelimited({{"a\tb", "c,d"}}, '\t'), "\"a\tb\"\tc,d\n");
}

TEST(DelimitedText, ReadsWhatSpreadsheetProgramsWrite) {
    struct Case {
        const char* what;
        std::string text;
        SheetRows rows;
    };
    // Quotes change what counts as a line end: a CRLF between cells ends the row, while the same
    // two bytes inside quotes stay in the cell. In "a,,\n,\n\n" the trimming leaves a single row
    // with a single cell.
    const Case cases[] = {
        {"CRLF line ends", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"byte order mark", "\xEF\xBB\xBFkey,x\n", {{"key", "x"}}},
        {"no final line end", "a,b", {{"a", "b"}}},
        {"quoted line break kept", "\"x\r\ny\",z\n", {{"x\r\ny", "z"}}},
        {"trailing empty cells and rows dropped", "a,,\n,\n\n", {{"a"}}},
        {"quoted empty cell", "\"\",b\n", {{"", "b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseDelimited(c.text, ','), c.rows);
    }
    EXPECT_THROW(ParseDelimited("a,\"never closed\n", ','), std::runtime_error);
    EXPECT_THROW(ParseDelimited("\"closed\"after,b\n", ','), std::runtime_error);
}

TEST_F(SheetFolder, BatchGetAnswersEachRangeInRequestOrder) {
    Put("book/Tab.csv", ",id,en\nk1,Halo,Hello\nk2,,\nk3,Ya\n");
    LocalSheets sheets(dir_);
    // The ranges are out of column order on purpose, so an answer sorted by column would fail.
    // Column C holds "Hello" and then nothing, column D nothing at all.
    const auto got = sheets.BatchGet("book", {"Tab!C2:C", "Tab!A2:A", "Tab!B1:1", "Tab!D2:D", "Tab!B2:B"});
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].Range, "Tab!C2:C");
    EXPECT_EQ(got[0].Values, (SheetRows{{"Hello"}}));  // rows cut after the last value
    EXPECT_EQ(got[1].Values, (SheetRows{{"k1"}, {"k2"}, {"k3"}}));
    EXPECT_EQ(got[2].Values, (SheetRows{{"id", "en"}}));
    EXPECT_FALSE(got[3].Values.has_value());                      // a column that holds nothing
    EXPECT_EQ(got[4].Values, (SheetRows{{"Halo"}, {}, {"Ya"}}));  // an empty row inside stays
    // A tab or a spreadsheet that does not exist is an error, so a caller cannot take a misspelt
    // name for an empty range.
    EXPECT_THROW(sheets.BatchGet("book", {"Other!A1"}), std::runtime_error);
    EXPECT_THROW(sheets.BatchGet("nobook", {"Tab!A1"}), std::runtime_error);
}

TEST_F(SheetFolder, UpdateChangesOnlyTheCellsItNamesAndKeepsTheTabsFormat) {
    Put("book/Tab.tsv", "x\tkeep\tkeep\nold\tkeep\n\n\t\t\tfar\n");
    LocalSheets sheets(dir_, SheetFormat::Csv);
    // The tab exists as TSV, so it is rewritten as TSV although the service was made for CSV. A2
    // and A3 take the two new keys, the second landing in a row that was empty, and C1 takes "c1";
    // "far" in D4 must not move.
    sheets.BatchUpdate("book", {{"Tab!A2:A", SheetRows{{"new, with comma"}, {"k2"}}}, {"Tab!C1:1", SheetRows{{"c1"}}}});
    EXPECT_FALSE(fs::exists(dir_ / "book/Tab.csv"));
    EXPECT_EQ(ReadText(dir_ / "book/Tab.tsv"), "x\tkeep\tc1\nnew, with comma\tkeep\nk2\n\t\t\tfar\n");
    // A tab not there yet is made in the service's format.
    sheets.BatchUpdate("book", {{"Fresh!B1:1", SheetRows{{"a", "b"}}}});
    EXPECT_EQ(ReadText(dir_ / "book/Fresh.csv"), ",a,b\n");
}

TEST_F(SheetFolder, AFaultyUpdateWritesNothing) {
    Put("book/Tab.csv", "a,b\n");
    LocalSheets sheets(dir_);
    struct Case {
        const char* what;
        std::vector<ValueRange> data;
    };
    // The first range of each case is valid. A service that wrote range by range would leave
    // "changed" in the tab before it met the second one.
    const Case cases[] = {
        {"a bad second range", {{"Tab!A1", SheetRows{{"changed"}}}, {"Tab!nope", SheetRows{{"x"}}}}},
        {"more rows than the range",
         {{"Tab!A1", SheetRows{{"changed"}}}, {"Tab!B1:B2", SheetRows{{"1"}, {"2"}, {"3"}}}}},
        {"more columns than the range",
         {{"Tab!A1", SheetRows{{"changed"}}}, {"Tab!B1:C1", SheetRows{{"1", "2", "3"}}}}},
        {"a tab name leaving the folder", {{"Tab!A1", SheetRows{{"changed"}}}, {"../evil!A1", SheetRows{{"x"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A bad range must come out as runtime_error too, although A1Range::Parse reports one with
        // std::invalid_argument, which does not derive from it.
        EXPECT_THROW(sheets.BatchUpdate("book", c.data), std::runtime_error);
        EXPECT_EQ(ReadText(dir_ / "book/Tab.csv"), "a,b\n");
    }
    // From inside "book", "../evil" would land here, one level up.
    EXPECT_FALSE(fs::exists(dir_ / "evil.csv"));
    for (const char* id : {"..", "a/b", "", "."})
        EXPECT_THROW(sheets.BatchUpdate(id, {{"Tab!A1", SheetRows{{"x"}}}}), std::runtime_error) << id;
}

TEST_F(SheetFolder, ARangeWithoutATabNeedsASpreadsheetOfOneTab) {
    Put("book/Only.csv", "a,b\n");
    LocalSheets sheets(dir_);
    EXPECT_EQ(sheets.BatchGet("book", {"B1:B"})[0].Values, (SheetRows{{"b"}}));
    // A second tab makes "B1:B" ambiguous, so the call that worked a moment ago now throws.
    Put("book/Second.tsv", "x\n");
    EXPECT_THROW(sheets.BatchGet("book", {"B1:B"}), std::runtime_error);
    // The same tab in both formats leaves no way to tell which one counts, so even naming it does
    // not help.
    Put("book/Only.tsv", "x\n");
    EXPECT_THROW(sheets.BatchGet("book", {"Only!A1"}), std::runtime_error);  // kept twice
}
