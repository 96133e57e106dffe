#pragma once
// Translated texts from the localisation service's string tables, in the player's selected
// language (falling back to the base language). A text found in neither is answered with
// "No Translation Found" and a log line naming the key, never with the key itself.
#include <string>
#include <string_view>
#include <vector>

#include "engine/locale/Localization.h"

class SLVLocalizer {
public:
    static constexpr const char* kMissing = "No Translation Found";

    // From the default string table.
    static std::string Localized(std::string_view key);
    static std::string Localized(std::string_view key, std::string_view table);
    // From the default table, with "{0}", "{1}", ... replaced by the arguments.
    static std::string LocalizedExtra(std::string_view key, const std::vector<std::string>& args);
    template <class... Args>
    static std::string LocalizedExtra(std::string_view key, const Args&... args) {
        return LocalizedExtra(key, std::vector<std::string>{fmt::format("{}", args)...});
    }
};
