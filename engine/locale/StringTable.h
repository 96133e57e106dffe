#pragma once
// One string table of one locale: entries by key (content/locale/<code>/<table>.json, a JSON
// object of key -> text).
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::locale {

class StringTable {
public:
    StringTable() = default;
    StringTable(std::string name, std::string localeCode) : name_(std::move(name)), locale_(std::move(localeCode)) {}

    const std::string& name() const { return name_; }
    const std::string& localeCode() const { return locale_; }

    // The entry's text; none when the key is missing or its text is empty (not translated).
    std::optional<std::string> Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key).has_value(); }
    void Set(const std::string& key, std::string text) { entries_[key] = std::move(text); }
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

private:
    std::string name_;
    std::string locale_;
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace engine::locale
