/*
 * Keeps a run's locales and string tables in memory and answers text lookups from them. Current
 * loads the default folder on first use; LoadDirectory fills the locale list, then the tables
 * folder by folder, and finally settles the base and the selection. The selection is an index into
 * the list while the base is kept as a code, so a base can be named before its locale is added.
 * Find tries the selected locale, then the base, and Format fills in arguments. The last part
 * checks the same files for the content test.
 */
#include "engine/locale/Localization.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/ContentTypes.h"

namespace engine::locale {

namespace {

std::filesystem::path DefaultFolder() { return content::ContentPath("locale"); }

bool ReadJson(const std::filesystem::path& file, nlohmann::json& out) {
    std::string text, error;
    if (!content::ReadContentText(file, text, error)) {
        Log::Error("Localization: " + error);
        return false;
    }
    // Exceptions are off in this call, so bad JSON comes back as a discarded value and ends in a
    // logged false, like an unreadable file.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        Log::Error("Localization: invalid JSON in " + file.string());
        return false;
    }
    return true;
}

}  // namespace

Localization& Localization::Current() {
    auto& l = Runtime::Current().Get<Localization>();
    l.EnsureLoaded();
    return l;
}

// LoadDirectory and AddLocale set the flag too, so a service filled by hand before its first use
// is not replaced by the default folder. A missing default folder is no error here: the service
// stays empty and the folder is not looked for again.
void Localization::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    std::filesystem::path folder = DefaultFolder();
    if (std::filesystem::exists(folder)) LoadDirectory(folder);
}

// The old content is dropped before the folder is checked, so a call with a missing folder leaves
// the service without locales, and pointers obtained earlier no longer hold. SelectedLocaleChanged
// does not run for the selection made here.
bool Localization::LoadDirectory(const std::filesystem::path& folder) {
    loaded_ = true;
    locales_.clear();
    tables_.clear();
    base_.clear();
    selected_ = -1;
    bool ok = true;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Error("Localization: no locale folder " + folder.string());
        return false;
    }
    nlohmann::json list;
    std::filesystem::path listFile = folder / "locales.json";
    if (std::filesystem::exists(listFile) && ReadJson(listFile, list) && list.is_object()) {
        for (auto& l : list.value("locales", nlohmann::json::array())) {
            if (!l.is_object() || !l.contains("code") || !l["code"].is_string()) {
                Log::Error("Localization: a locale in " + listFile.string() + " has no code");
                ok = false;
                continue;
            }
            std::string code = l["code"].get<std::string>();
            AddLocale(Locale{code, l.value("name", code), l.value("displayName", std::string())});
        }
        if (list.contains("base") && list["base"].is_string()) SetBaseLocale(list["base"].get<std::string>());
    } else if (std::filesystem::exists(listFile)) {
        ok = false;
    }
    // Tables: every <code>/<table>.json; a folder of an unlisted locale adds that locale.
    std::vector<std::filesystem::path> folders;
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_directory()) folders.push_back(e.path());
    // Directory order is unspecified; sorting gives the locales added from folders a stable order.
    std::sort(folders.begin(), folders.end());
    for (auto& dir : folders) {
        std::string code = dir.filename().string();
        if (!FindLocale(code)) AddLocale(Locale{code, code, {}});
        std::vector<std::filesystem::path> files;
        for (auto& f : std::filesystem::directory_iterator(dir, ec))
            if (f.is_regular_file() && f.path().extension() == ".json") files.push_back(f.path());
        std::sort(files.begin(), files.end());
        for (auto& file : files) {
            nlohmann::json doc;
            if (!ReadJson(file, doc)) {
                ok = false;
                continue;
            }
            if (!doc.is_object()) {
                Log::Error("Localization: " + file.string() + " is not an object of key -> text");
                ok = false;
                continue;
            }
            StringTable& t = Table(code, file.stem().string());
            for (auto& [key, value] : doc.items()) {
                if (!value.is_string()) {
                    Log::Error("Localization: entry '" + key + "' of " + file.string() + " is not a text");
                    ok = false;
                    continue;
                }
                t.Set(key, value.get<std::string>());
            }
        }
    }
    // Checked only after the folders, because a base missing from the list may still have been
    // added by its folder. An unknown base gives way to the first locale.
    if (!base_.empty() && !FindLocale(base_)) {
        Log::Error("Localization: the base locale '" + base_ + "' is not available");
        ok = false;
        base_.clear();
    }
    if (base_.empty() && !locales_.empty()) base_ = locales_.front().code;
    selected_ = IndexOf(base_);
    return ok;
}

// A second locale with a known code is ignored, so the first entry wins. With the base set to "en"
// beforehand, adding "id" leaves selected_ at -1, and adding "en" next makes it 1.
void Localization::AddLocale(Locale locale) {
    loaded_ = true;
    if (FindLocale(locale.code)) return;
    locales_.push_back(std::move(locale));
    if (base_.empty()) base_ = locales_.back().code;
    if (selected_ < 0) selected_ = IndexOf(base_);
}

void Localization::SetBaseLocale(std::string_view code) { base_ = std::string(code); }

// Finds or creates the table, but does not add the locale to the available ones. The reference
// holds until another table is added for the same locale, which may move the stored tables, or
// until the next load.
StringTable& Localization::Table(std::string_view localeCode, std::string_view table) {
    auto it = std::find_if(tables_.begin(), tables_.end(), [&](const LocaleTables& t) { return t.code == localeCode; });
    if (it == tables_.end()) {
        tables_.push_back({std::string(localeCode), {}});
        it = std::prev(tables_.end());
    }
    for (auto& t : it->tables)
        if (t.name() == table) return t;
    it->tables.emplace_back(std::string(table), std::string(localeCode));
    return it->tables.back();
}

const Locale* Localization::BaseLocale() const { return FindLocale(base_); }

const Locale* Localization::SelectedLocale() const {
    return selected_ >= 0 && selected_ < static_cast<int>(locales_.size()) ? &locales_[selected_] : nullptr;
}

// With Indonesian(id) first in the list, both "id" and "Indonesian(id)" give 0, while "Indonesian"
// alone gives -1.
int Localization::IndexOf(std::string_view s) const {
    for (size_t i = 0; i < locales_.size(); ++i)
        if (locales_[i].code == s || locales_[i].Identifier() == s) return static_cast<int>(i);
    return -1;
}

const Locale* Localization::FindLocale(std::string_view s) const {
    int i = IndexOf(s);
    return i < 0 ? nullptr : &locales_[i];
}

bool Localization::SelectLocale(std::string_view s) {
    int i = IndexOf(s);
    return i >= 0 && SelectLocale(i);
}

bool Localization::SelectLocale(int index) {
    if (index < 0 || index >= static_cast<int>(locales_.size())) return false;
    if (index == selected_) return true;
    selected_ = index;
    // Listeners get a copy because one of them may add locales or load again, which would leave a
    // reference into the vector dangling. selected_ is already set, so lookups they make use the
    // new language.
    Locale copy = locales_[index];
    SelectedLocaleChanged.Invoke(copy);
    return true;
}

const StringTable* Localization::GetTable(std::string_view table, std::string_view code) const {
    for (auto& lt : tables_)
        if (lt.code == code)
            for (auto& t : lt.tables)
                if (t.name() == table) return &t;
    return nullptr;
}

const StringTable* Localization::GetTable(std::string_view table) const {
    const Locale* l = SelectedLocale();
    return l ? GetTable(table, l->code) : nullptr;
}

// With no locale selected the first step finds no table, and the base is still tried.
std::optional<std::string> Localization::Find(std::string_view table, std::string_view key) const {
    if (const StringTable* t = GetTable(table))
        if (auto s = t->Find(key)) return s;
    if (const StringTable* t = GetTable(table, base_))
        if (auto s = t->Find(key)) return s;
    return std::nullopt;
}

std::optional<std::string> Localization::FindFormatted(std::string_view table, std::string_view key,
                                                       const std::vector<std::string>& args) const {
    auto s = Find(table, key);
    if (!s) return s;
    return Format(*s, args);
}

// One pass copies the pattern and swaps placeholders as it meets them; argument text goes straight
// to the output, so braces inside an argument are not read as placeholders. With the single
// argument "3", "{0:N0} of {1}" becomes "3 of {1}", and "{{0}}" becomes "{0}".
std::string Localization::Format(std::string_view p, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        // Comes before the placeholder test, and skipping the second brace keeps the 0 in "{{0}}"
        // from being read as an index.
        if (c == '{' && i + 1 < p.size() && p[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < p.size() && p[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = p.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view inner = p.substr(i + 1, close - i - 1);
                std::string_view digits = inner.substr(0, inner.find(':'));
                // At most six digits, so stoul cannot overflow and throw; longer numbers stay in
                // the text as written.
                bool number = !digits.empty() && digits.size() <= 6 &&
                              std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; });
                if (number) {
                    size_t index = std::stoul(std::string(digits));
                    if (index < args.size()) {
                        out += args[index];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace engine::locale

namespace {

// The locale list (locales.json) and the string tables (<code>/<table>.json: key -> text),
// read by the rules the loader applies, for the content test.
bool CheckLocaleFile(const std::filesystem::path& file, std::string& error) {
    // Stops at the first problem and reports it in error, whereas the loader logs a bad entry and
    // goes on with the next.
    nlohmann::json doc;
    if (!engine::content::ReadJsonFile(file, doc, error)) return false;
    const std::string where = engine::content::DisplayPath(file);
    auto fail = [&](const std::string& m) {
        error = where + ": " + m;
        return false;
    };
    if (!doc.is_object()) return fail("expected an object");
    if (file.filename() == "locales.json") {
        // Top-level keys starting with an underscore pass with any value; inside a locale entry
        // such keys are rejected below.
        for (auto& [key, v] : doc.items())
            if (key != "base" && key != "locales" && !key.starts_with('_')) return fail("unknown field '" + key + "'");
        if (doc.contains("base") && !doc["base"].is_string()) return fail("base: expected a text");
        if (!doc.contains("locales") || !doc["locales"].is_array()) return fail("locales: expected a list");
        size_t i = 0;
        for (auto& l : doc["locales"]) {
            const std::string at = "locales[" + std::to_string(i++) + "]";
            if (!l.is_object() || !l.contains("code") || !l["code"].is_string()) return fail(at + ": needs a text \"code\"");
            for (auto& [key, v] : l.items()) {
                if (key != "code" && key != "name" && key != "displayName") return fail(at + ": unknown field '" + key + "'");
                if (!v.is_string()) return fail(at + "." + key + ": expected a text");
            }
        }
        return true;
    }
    // An empty text passes, since lookups treat it as not translated and turn to the base locale.
    for (auto& [key, v] : doc.items())
        if (!v.is_string()) return fail("entry '" + key + "' is not a text");
    return true;
}

}  // namespace

GRIYA_CONTENT_TYPE("locale", "StringTable", CheckLocaleFile);
