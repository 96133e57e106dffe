/*
 * Carries dialogue texts between conversations in memory and a sheet reached through the Service
 * pointer. Write gathers a key and one text per locale for each line and each choice with a label,
 * then sends the key column, the locale header and the locale columns in one batch. Read pulls the
 * sheet, checks that every needed key is there and only then overwrites the dialogues. Both
 * directions build their keys with the same two helpers, so the list order and the dialogue IDs
 * must be the same at the pull as they were at the push.
 */
#include "tools/sheets/DialogeSheetTranslation.h"

#include <set>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/locale/Localization.h"
#include "tools/sheets/A1Range.h"
#include "tools/sheets/PulledSheet.h"
#include "tools/sheets/SheetText.h"

namespace griya::tools {
namespace {

using Solvane::Gameplay::Dialogue::Dialogue;
using Solvane::Gameplay::Dialogue::DialogueTranslation;
using Solvane::Gameplay::Dialogue::kBaseLocale;

// Dialogue "intro" of the first conversation gets "0.intro.Text". The list position keeps equal
// IDs in different conversations apart.
std::string LineKey(size_t i, const Dialogue& d) { return std::to_string(i) + "." + d.ID + ".Text"; }
std::string ChoiceKey(size_t i, const Dialogue& d, size_t c) {
    return std::to_string(i) + "." + d.ID + ".Choice." + std::to_string(c);
}

// The translation of each locale column (null where there is none); the base language's
// own texts stand in the dialogue, so a translation filed under it is not pushed.
std::vector<const DialogueTranslation*> ByLocale(const Dialogue& d, const std::vector<std::string>& locales) {
    // Index t here is index t of the locale list, and entry 0 stays null for the base language.
    // The first translation of a locale wins; one for a locale outside the list is left out. The
    // pointers lead into d.Translations and hold only while that list is unchanged.
    std::vector<const DialogueTranslation*> out(locales.size(), nullptr);
    for (const auto& tr : d.Translations) {
        if (tr.LocaleIdentifier == kBaseLocale) continue;
        for (size_t t = 1; t < locales.size(); ++t)
            if (locales[t] == tr.LocaleIdentifier && !out[t]) out[t] = &tr;
    }
    return out;
}

}  // namespace

std::vector<std::string> AvailableLocaleIds() {
    std::vector<std::string> out;
    for (const auto& l : engine::locale::Localization::Current().AvailableLocales()) out.push_back(l.Identifier());
    return out;
}

std::string DialogeSheetTranslation::pushText(const std::string& text) { return PushText(text); }

// Gives a block one cell wide: "a" and "b" become two rows of one cell, the shape that a range
// such as "A2:A" takes.
SheetRows DialogeSheetTranslation::ToRow(const std::vector<std::string>& values) {
    SheetRows rows;
    for (const auto& v : values) rows.push_back({v});
    return rows;
}

// Gives a single row with a cell for each value, the shape that "B1:1" takes.
SheetRows DialogeSheetTranslation::ToCol(const std::vector<std::string>& values) { return SheetRows{values}; }

std::vector<ValueRange> DialogeSheetTranslation::GetValue(const std::vector<std::string>& ranges) {
    if (!Service) throw std::runtime_error("no sheet service");
    return Service->BatchGet(SpreadsheetId, ranges);
}

void DialogeSheetTranslation::PushValues(const std::vector<ValueRange>& data) {
    if (!Service) throw std::runtime_error("no sheet service");
    Service->BatchUpdate(SpreadsheetId, data);
}

// Everything is built in memory and sent by the one PushValues call near the end, so an exception
// before that sends nothing. The lists keys and lists grow together: entry n of both belongs to
// sheet row n + 2, below the header.
void DialogeSheetTranslation::Write() {
    const std::vector<std::string>& cols = Locales;
    if (cols.empty()) throw std::runtime_error("no locales");
    if (cols.size() > 25) LocaleColumnLetter(cols.size() - 1);  // throws: past column Z
    std::vector<std::string> keys;
    std::vector<std::vector<std::string>> lists;
    for (size_t i = 0; i < Dialogues.size(); ++i) {
        std::set<std::string> ids;
        for (const Dialogue& d : Dialogues[i]->Dialogues) {
            // Two nodes under one key would both be pulled back with the second one's texts.
            if (!ids.insert(d.ID).second)
                throw std::runtime_error("conversation " + Dialogues[i]->Key + " uses dialogue ID " + d.ID + " twice");
            const auto translations = ByLocale(d, cols);
            std::vector<std::string> line{pushText(d.Text)};
            // Each list gets exactly one entry per locale, with "-" as filler; the column loop
            // below indexes every list by locale and relies on this.
            for (size_t t = 1; t < cols.size(); ++t)
                line.push_back(translations[t] ? pushText(translations[t]->Text) : "-");
            keys.push_back(LineKey(i, d));
            lists.push_back(std::move(line));
            for (size_t c = 0; c < d.Choices.size(); ++c) {
                // A choice without a label gets no row, but it still counts in the numbering: the
                // keys may go from Choice.0 to Choice.2. Read skips the same choices.
                if (d.Choices[c].Text.empty()) continue;
                // Labels go out as they are, without pushText, and Read likewise takes them back
                // without decoding.
                std::vector<std::string> choice{d.Choices[c].Text};
                for (size_t t = 1; t < cols.size(); ++t) {
                    const DialogueTranslation* tr = translations[t];
                    if (!tr) {
                        choice.push_back("-");
                        continue;
                    }
                    // Labels are matched to choices by position, so a translation with a shorter
                    // list cannot fill this row.
                    if (c >= tr->Choices.size())
                        throw std::runtime_error("conversation " + Dialogues[i]->Key + ", dialogue " + d.ID + ": the " +
                                                 tr->LocaleIdentifier + " translation has no label for choice " +
                                                 std::to_string(c));
                    choice.push_back(tr->Choices[c]);
                }
                keys.push_back(ChoiceKey(i, d, c));
                lists.push_back(std::move(choice));
            }
        }
    }
    std::vector<ValueRange> data;
    data.push_back({SheetName + "!A2:A", ToRow(keys)});
    data.push_back({SheetName + "!B1:1", ToCol(cols)});
    for (size_t c = 0; c < cols.size(); ++c) {
        engine::Log::Info(std::to_string(c));
        const char letter = LocaleColumnLetter(c);
        std::vector<std::string> column;
        // Turns the row-wise lists into one column: with two locales, column B takes entry 0 of
        // every list and column C entry 1.
        for (const auto& list : lists) column.push_back(list[c]);
        data.push_back({SheetName + "!" + letter + "2:" + letter, ToRow(column)});
    }
    PushValues(data);
    engine::Log::Info("Pushing " + std::to_string(keys.size()) + " Localized Dialogue Entries");
}

void DialogeSheetTranslation::Read() {
    const std::vector<std::string>& locales = Locales;
    if (locales.empty()) throw std::runtime_error("no locales");
    const PulledSheet sheet(GetValue(PullRanges(SheetName, locales.size())), locales);
    // Every key the definitions need is checked before the first dialogue changes.
    for (size_t i = 0; i < Dialogues.size(); ++i)
        for (const Dialogue& d : Dialogues[i]->Dialogues) {
            sheet.Require(LineKey(i, d));
            for (size_t c = 0; c < d.Choices.size(); ++c)
                if (!d.Choices[c].Text.empty()) sheet.Require(ChoiceKey(i, d, c));
        }
    for (size_t i = 0; i < Dialogues.size(); ++i) {
        for (Dialogue& d : Dialogues[i]->Dialogues) {
            const std::string line = LineKey(i, d);
            // The base text and base labels are replaced before the other locales are read,
            // because they fill in wherever a translation is marked as missing.
            d.Translations.clear();
            d.Text = DecodeBaseText(sheet.Cell(line, 0));
            for (size_t c = 0; c < d.Choices.size(); ++c)
                if (!d.Choices[c].Text.empty()) d.Choices[c].Text = sheet.Cell(ChoiceKey(i, d, c), 0);
            for (size_t t = 1; t < locales.size(); ++t) {
                const std::string& text = sheet.Cell(line, t);
                bool any = !IsNoTranslation(text);
                DialogueTranslation tr;
                tr.LocaleIdentifier = locales[t];
                tr.Text = IsNoTranslation(text) ? d.Text : DecodeTranslationText(text);
                // Starts with the base label of every choice, the unlabelled ones included, so
                // that positions stay equal to those in d.Choices, as Write expects.
                for (const auto& choice : d.Choices) tr.Choices.push_back(choice.Text);
                for (size_t c = 0; c < tr.Choices.size(); ++c) {
                    if (tr.Choices[c].empty()) continue;
                    const std::string& label = sheet.Cell(ChoiceKey(i, d, c), t);
                    if (IsNoTranslation(label)) continue;  // keeps the base label
                    tr.Choices[c] = label;
                    // One translated label is enough to keep the locale: with "-" for the line and
                    // "Ja" for a choice, the entry is stored with the base text as its line.
                    any = true;
                }
                // A row of "-" only is a dialogue without this locale.
                if (any) d.Translations.push_back(std::move(tr));
            }
        }
    }
}

}  // namespace griya::tools
