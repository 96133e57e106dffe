#pragma once
// Texts that come from other players (names, chat) are shown as written, never as markup:
// their labels draw plain text, control characters become spaces, and each kind is cut to
// its length in characters (a name 24, a chat message 200).
#include <cstddef>
#include <string>

#include "engine/ui/Text.h"

namespace griya::net {

inline constexpr size_t kMaxNameLength = 24;
inline constexpr size_t kMaxChatLength = 200;

// At most maxChars characters (code points) of text, control characters as spaces.
std::string CapText(const std::string& text, size_t maxChars);
// Writes a peer's text into a label as plain text.
void SetPlainText(engine::ui::Text* label, const std::string& text);

}  // namespace griya::net
