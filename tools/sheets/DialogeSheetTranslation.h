#pragma once
// Pushes the dialogue lines and choices of a list of conversations, with their translations,
// into the translation sheet, and pulls the sheet back into them. Row keys are
// "<list position>.<dialogue ID>.Text" and "<list position>.<dialogue ID>.Choice.<n>" (only
// choices with a text), so reordering the list changes the keys. Row 1 names the locales from
// B on; each translation stands in its own locale's column, "-" where a dialogue has none.
// A pull is checked whole first and changes either every listed dialogue or none.
#include <memory>
#include <string>
#include <vector>

#include "core/dialogue/Conversation.h"
#include "tools/sheets/SheetsService.h"

namespace griya::tools {

class DialogeSheetTranslation {
public:
    // Settings of the online sheet's sign-in; the local sheet files need none.
    std::string ClientId;
    std::string ClientSecret;
    std::string SpreadsheetId;
    std::string SheetName;
    std::vector<std::shared_ptr<Solvane::Gameplay::Dialogue::Conversation>> Dialogues;

    // Where the sheet is kept, and the locale identifier texts in order (the base first).
    ISheetsService* Service = nullptr;
    std::vector<std::string> Locales;

    // Throws std::runtime_error (nothing sent) for a translation lacking a choice's label, a
    // dialogue ID used twice in one conversation or more locales than columns B to Z.
    void Write();
    // Throws std::runtime_error (nothing changed) when the sheet cannot give every text.
    void Read();

    static std::string pushText(const std::string& text);
    static SheetRows ToRow(const std::vector<std::string>& values);
    static SheetRows ToCol(const std::vector<std::string>& values);
    std::vector<ValueRange> GetValue(const std::vector<std::string>& ranges);
    void PushValues(const std::vector<ValueRange>& data);
};

// The locale identifier texts of the run's localisation service, in order.
std::vector<std::string> AvailableLocaleIds();

}  // namespace griya::tools
