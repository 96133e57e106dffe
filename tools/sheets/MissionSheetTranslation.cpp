/*
 * Lays the listed missions out as columns of sheet cells and, in the other direction, rebuilds the
 * missions' texts from them. Write and Read share the key builders and the order of Locales: the
 * key names a row, and a locale's index names its column, with index 0 being the mission's own
 * Title and Description. Both go through Service, which has to be set first, and both throw rather
 * than work with an empty locale list. Missions holds plain pointers, so the definitions must
 * outlive the call.
 */
#include "tools/sheets/MissionSheetTranslation.h"

#include <set>
#include <stdexcept>

#include "engine/base/Log.h"
#include "tools/sheets/A1Range.h"
#include "tools/sheets/PulledSheet.h"

namespace griya::tools {
namespace {

using Solvane::Gameplay::Missions::MissionDefinition;
using Solvane::Gameplay::Missions::MissionTranslationInfo;

// The list position is part of the key: a mission "Fish" at index 2 gets "2.Fish.Title". After
// missions are reordered the old rows no longer match, and Read throws in Require until the sheet
// is pushed again.
std::string TitleKey(size_t i, const MissionDefinition& m) { return std::to_string(i) + "." + m.Key + ".Title"; }
std::string DescKey(size_t i, const MissionDefinition& m) { return std::to_string(i) + "." + m.Key + ".Desc"; }

}  // namespace

// Gives each value a row of its own, so {"a", "b"} becomes {{"a"}, {"b"}} and fills a column
// downwards.
SheetRows MissionSheetTranslation::ToRow(const std::vector<std::string>& values) {
    SheetRows rows;
    for (const auto& v : values) rows.push_back({v});
    return rows;
}

// One single row with all the values side by side, as the locale header needs.
SheetRows MissionSheetTranslation::ToCol(const std::vector<std::string>& values) { return SheetRows{values}; }

std::vector<ValueRange> MissionSheetTranslation::GetValue(const std::vector<std::string>& ranges) {
    if (!Service) throw std::runtime_error("no sheet service");
    return Service->BatchGet(SpreadsheetId, ranges);
}

void MissionSheetTranslation::PushValues(const std::vector<ValueRange>& data) {
    if (!Service) throw std::runtime_error("no sheet service");
    Service->BatchUpdate(SpreadsheetId, data);
}

void MissionSheetTranslation::Write() {
    const std::vector<std::string>& cols = Locales;
    if (cols.empty()) throw std::runtime_error("no locales");
    // Locale 0 sits in B, so 25 locales end at Z (index 24); with 26 this asks for index 25 and
    // stops before anything is sent.
    if (cols.size() > 25) LocaleColumnLetter(cols.size() - 1);  // throws: past column Z
    std::vector<std::string> keys;
    std::vector<std::vector<std::string>> columns(cols.size());
    std::set<std::string> seen;
    for (size_t i = 0; i < Missions.size(); ++i) {
        const MissionDefinition& m = *Missions[i];
        // The position prefix would keep the row keys of two equal missions apart, so the repeat
        // has to be caught on the bare Key.
        if (!seen.insert(m.Key).second) throw std::runtime_error("mission " + m.Key + " is listed twice");
        keys.push_back(TitleKey(i, m));
        keys.push_back(DescKey(i, m));
        columns[0].push_back(m.Title);
        columns[0].push_back(m.Description);
        for (size_t t = 1; t < cols.size(); ++t) {
            const MissionTranslationInfo* tr = nullptr;
            for (const auto& candidate : m.Translations)
                if (candidate.LocaleId == cols[t]) {
                    tr = &candidate;
                    break;
                }
            // The translations are pushed too: otherwise a sheet that never saw them would
            // pull them back empty, and a mission added in the middle would shift every
            // translator's column against the keys.
            columns[t].push_back(tr ? tr->Title : "-");
            columns[t].push_back(tr ? tr->Description : "-");
        }
    }
    // All ranges go out in one update, so keys and texts cannot get out of step. With two locales
    // the ranges are A2:A, B2:B, B1:1 and C2:C.
    std::vector<ValueRange> data;
    data.push_back({SheetName + "!A2:A", ToRow(keys)});
    data.push_back({SheetName + "!B2:B", ToRow(columns[0])});
    data.push_back({SheetName + "!B1:1", ToCol(cols)});
    for (size_t t = 1; t < cols.size(); ++t) {
        const char letter = LocaleColumnLetter(t);
        data.push_back({SheetName + "!" + letter + "2:" + letter, ToRow(columns[t])});
    }
    PushValues(data);
    engine::Log::Info("Pushing " + std::to_string(keys.size()) + " Mission Localized Entries");
}

void MissionSheetTranslation::Read() {
    const std::vector<std::string>& locales = Locales;
    if (locales.empty()) throw std::runtime_error("no locales");
    const PulledSheet sheet(GetValue(PullRanges(SheetName, locales.size())), locales);
    // A separate pass before the first assignment: a missing key throws while every mission is
    // still as it was.
    for (size_t i = 0; i < Missions.size(); ++i) {
        sheet.Require(TitleKey(i, *Missions[i]));
        sheet.Require(DescKey(i, *Missions[i]));
    }
    for (size_t i = 0; i < Missions.size(); ++i) {
        MissionDefinition& m = *Missions[i];
        const std::string title = TitleKey(i, m), desc = DescKey(i, m);
        m.Title = sheet.Cell(title, 0);
        m.Description = sheet.Cell(desc, 0);
        // The list is rebuilt from the sheet, so a translation in a locale outside Locales is
        // dropped.
        m.Translations.clear();
        for (size_t t = 1; t < locales.size(); ++t) {
            const std::string& tTitle = sheet.Cell(title, t);
            const std::string& tDesc = sheet.Cell(desc, t);
            // Only "-" in both cells means no translation. With "-" in one cell, that half takes
            // the base text just pulled; an empty cell is not "-" and is kept as an empty text.
            if (IsNoTranslation(tTitle) && IsNoTranslation(tDesc)) continue;
            MissionTranslationInfo tr;
            tr.LocaleId = locales[t];
            tr.Title = IsNoTranslation(tTitle) ? m.Title : tTitle;
            tr.Description = IsNoTranslation(tDesc) ? m.Description : tDesc;
            m.Translations.push_back(std::move(tr));
        }
    }
    engine::Log::Info("Pulling " + std::to_string(Missions.size()) + " Mission Localized Entries");
}

}  // namespace griya::tools
