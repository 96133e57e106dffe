#pragma once
// Spreadsheets kept as local files, so translators can work in any spreadsheet program:
// <folder>/<SpreadsheetId>/<tab>.csv or <tab>.tsv, one file per tab, the file's extension
// choosing the separator. Cells are laid out as in A1 notation (row 1 is the file's first
// line, column A its first cell). A get answers what the ranges hold, rows cut at their last
// value (an empty row inside the range stays as an empty row); an update changes only the
// cells its values name and replaces each touched tab file whole (never half written).
// Spreadsheet and tab names are single path parts: a name with a slash, "." or ".." is refused.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sheets/SheetsService.h"

namespace griya::tools {

enum class SheetFormat { Csv, Tsv };

class LocalSheets : public ISheetsService {
public:
    // `newTabs`: the format of a tab file an update creates; an existing tab keeps its own.
    explicit LocalSheets(std::filesystem::path folder, SheetFormat newTabs = SheetFormat::Csv);

    std::vector<ValueRange> BatchGet(const std::string& spreadsheetId, const std::vector<std::string>& ranges) override;
    void BatchUpdate(const std::string& spreadsheetId, const std::vector<ValueRange>& data) override;

    // The file of a tab: the existing .csv or .tsv, else the one an update would create.
    std::filesystem::path TabFile(const std::string& spreadsheetId, const std::string& tab) const;

private:
    std::filesystem::path SpreadsheetFolder(const std::string& spreadsheetId) const;
    std::string ResolveTab(const std::string& spreadsheetId, const std::string& named) const;
    SheetRows ReadTab(const std::filesystem::path& file) const;

    std::filesystem::path folder_;
    SheetFormat newTabs_;
};

}  // namespace griya::tools
