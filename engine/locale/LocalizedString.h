#pragma once
// A reference to one entry of a string table, as a designer field (table and entry key).
// Get reads it in the selected locale with the service's fallback.
#include <optional>
#include <string>
#include <vector>

#include "engine/locale/Localization.h"

namespace engine::locale {

struct LocalizedString {
    std::string table = Localization::kDefaultTable;
    std::string entry;

    template <class V>
    void Visit(V& v) {
        v("table", table);
        v("entry", entry);
    }

    bool IsEmpty() const { return entry.empty(); }
    std::optional<std::string> Get() const { return Localization::Current().Find(table, entry); }
    std::optional<std::string> Get(const std::vector<std::string>& args) const {
        return Localization::Current().FindFormatted(table, entry, args);
    }
};

}  // namespace engine::locale
