#pragma once
// The player's nickname goes into dialogues, cutscenes and other players' name tags, so it is
// cleaned before it is kept: blanks trimmed at both ends, '<' and '>' dropped (they would
// open markup tags), at most MaxLength characters (UTF-8 characters, not bytes).
#include <string>
#include <string_view>

namespace griya::state {

struct Nickname {
    static constexpr size_t MaxLength = 20;
    static std::string Clean(std::string_view name);
};

}  // namespace griya::state
