#pragma once
// Pushes mission titles and descriptions, with their translations, into the translation
// sheet and pulls them back. Row keys are "<list position>.<mission Key>.Title" and
// "<list position>.<mission Key>.Desc", title first; the layout is the dialogue tool's (row 1
// the locales from B, a column per locale, "-" where a mission has no translation). Texts
// travel unchanged. A pull is checked whole first and changes every listed mission or none.
#include <string>
#include <vector>

#include "core/missions/MissionInfo.h"
#include "tools/sheets/SheetsService.h"

namespace griya::tools {

class MissionSheetTranslation {
public:
    std::string ClientId;
    std::string ClientSecret;
    std::string SpreadsheetId;
    std::string SheetName;
    std::vector<Solvane::Gameplay::Missions::MissionDefinition*> Missions;

    ISheetsService* Service = nullptr;
    std::vector<std::string> Locales;

    void Write();
    void Read();

    static SheetRows ToRow(const std::vector<std::string>& values);
    static SheetRows ToCol(const std::vector<std::string>& values);
    std::vector<ValueRange> GetValue(const std::vector<std::string>& ranges);
    void PushValues(const std::vector<ValueRange>& data);
};

}  // namespace griya::tools
