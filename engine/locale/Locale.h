#pragma once
// A language the game can show: code ("id"), English name ("Indonesian"), and the name the
// language list shows. Its identifier text is the name followed by the code in brackets
// ("Indonesian(id)"), which is how translations kept inside definitions name it.
#include <string>

namespace engine::locale {

struct Locale {
    std::string code;
    std::string name;
    std::string displayName;  // empty: the identifier

    std::string Identifier() const { return name + "(" + code + ")"; }
    std::string DisplayName() const { return displayName.empty() ? Identifier() : displayName; }
    friend bool operator==(const Locale&, const Locale&) = default;
};

}  // namespace engine::locale
