#pragma once
// The localisation service of a run: the available locales, the selected one and its change
// event, and string-table lookups.
//
// Content: content/locale/locales.json lists the locales in order and names the base one:
//   { "base": "id", "locales": [ { "code": "id", "name": "Indonesian", "displayName": "Bahasa Indonesia" },
//                                { "code": "en", "name": "English" } ] }
// and content/locale/<code>/<table>.json holds one table (a JSON object of key -> text).
// The service loads the content root's locale folder the first time it is used, unless
// something was loaded before; the base locale is selected at start.
//
// Lookups: the selected locale's entry; when that locale lacks the table or the entry (or
// the entry is empty), the base locale's; none when neither has it. Formatting replaces
// "{0}", "{1}", ... by the arguments ("{{" and "}}" give braces; a format after a colon,
// "{0:N0}", is ignored; an index without an argument stays as written).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Event.h"
#include "engine/base/Frame.h"
#include "engine/locale/Locale.h"
#include "engine/locale/StringTable.h"

namespace engine::locale {

class Localization : public RuntimeService {
public:
    static constexpr const char* kDefaultTable = "UI";

    // The service of the current runtime, loaded from the content root on first use.
    static Localization& Current();

    // Reads locales.json and every table below `folder`. Bad files are logged as errors and
    // skipped; false when anything failed. Loading again replaces what was loaded.
    bool LoadDirectory(const std::filesystem::path& folder);
    // Adds a locale by hand (tests, tools); the first one added is the base unless set.
    void AddLocale(Locale locale);
    void SetBaseLocale(std::string_view code);
    StringTable& Table(std::string_view localeCode, std::string_view table);
    bool loaded() const { return loaded_; }

    const std::vector<Locale>& AvailableLocales() const { return locales_; }
    const Locale* BaseLocale() const;
    const Locale* SelectedLocale() const;
    int SelectedIndex() const { return selected_; }
    // The locale with this code ("id") or identifier ("Indonesian(id)"), or null.
    const Locale* FindLocale(std::string_view codeOrIdentifier) const;
    int IndexOf(std::string_view codeOrIdentifier) const;

    // Selects a locale; SelectedLocaleChanged runs when the selection changes. False (and
    // nothing changed) for an unknown locale or an index out of range.
    bool SelectLocale(std::string_view codeOrIdentifier);
    bool SelectLocale(int index);
    Event<const Locale&> SelectedLocaleChanged;

    // A table of the selected locale (or of `localeCode`), or null.
    const StringTable* GetTable(std::string_view table) const;
    const StringTable* GetTable(std::string_view table, std::string_view localeCode) const;

    // The entry in the selected locale, falling back to the base locale; none when missing.
    std::optional<std::string> Find(std::string_view table, std::string_view key) const;
    std::optional<std::string> Find(std::string_view key) const { return Find(kDefaultTable, key); }
    // The same, formatted with the arguments.
    std::optional<std::string> FindFormatted(std::string_view table, std::string_view key,
                                             const std::vector<std::string>& args) const;

    static std::string Format(std::string_view pattern, const std::vector<std::string>& args);
    template <class... Args>
    static std::string FormatArgs(std::string_view pattern, const Args&... args) {
        return Format(pattern, std::vector<std::string>{fmt::format("{}", args)...});
    }

private:
    void EnsureLoaded();
    struct LocaleTables {
        std::string code;
        std::vector<StringTable> tables;
    };
    std::vector<Locale> locales_;
    std::vector<LocaleTables> tables_;
    std::string base_;
    int selected_ = -1;
    bool loaded_ = false;
};

}  // namespace engine::locale
