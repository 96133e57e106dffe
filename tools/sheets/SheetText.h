#pragma once
// How dialogue texts travel through the translation sheet. A cell holds one line: line breaks
// are dropped on the way out, and the talker marks and expression tags become short codes
// ("[NPC]" is "[1]", "[PLAYER]" "[0]", "{Talking}" "{0}" ... "{Disagree}" "{3}") so that
// translators cannot misspell them. On the way back the codes become marks again and every
// talker mark starts a new line; the break this puts before a leading mark goes again.
#include <string>
#include <string_view>

namespace griya::tools {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The cell text of a dialogue line.
std::string PushText(std::string_view text);
// A base-language cell back into a dialogue text: line breaks in the cell do not count.
std::string DecodeBaseText(std::string_view cell);
// A translation cell back into a translated text: line breaks a translator typed stay.
std::string DecodeTranslationText(std::string_view cell);

}  // namespace griya::tools
