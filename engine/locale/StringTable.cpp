/*
 * Answers lookups with a copy of the text, searching by string_view without building a std::string
 * key.
 */
#include "engine/locale/StringTable.h"

namespace engine::locale {

std::optional<std::string> StringTable::Find(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

}  // namespace engine::locale
