#include "tools/sheets/SheetText.h"

namespace griya::tools {
namespace {

std::string DecodeCommon(std::string text) {
    text = ReplaceAll(text, "[0]", "[PLAYER]");
    text = ReplaceAll(text, "[1]", "[NPC]");
    text = ReplaceAll(text, "{0}", "{Talking}");
    text = ReplaceAll(text, "{1}", "{Questioning}");
    text = ReplaceAll(text, "{2}", "{Agree}");
    text = ReplaceAll(text, "{3}", "{Disagree}");
    text = ReplaceAll(text, "[", "\n[");
    text = ReplaceAll(text, "\n\n", "\n");
    // Only the break in front of a leading talker mark is the decoder's own; anything else
    // (a text that does not open with a mark, a break typed by hand) is the author's.
    if (text.size() >= 2 && text[0] == '\n' && text[1] == '[') text.erase(0, 1);
    return text;
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!from.empty() && text.compare(i, from.size(), from) == 0) {
            out.append(to);
            i += from.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::string PushText(std::string_view text) {
    std::string s = ReplaceAll(text, "\n", "");
    s = ReplaceAll(s, "[PLAYER]", "[0]");
    s = ReplaceAll(s, "[NPC]", "[1]");
    s = ReplaceAll(s, "{Talking}", "{0}");
    s = ReplaceAll(s, "{Questioning}", "{1}");
    s = ReplaceAll(s, "{Agree}", "{2}");
    s = ReplaceAll(s, "{Disagree}", "{3}");
    return s;
}

std::string DecodeBaseText(std::string_view cell) { return DecodeCommon(ReplaceAll(cell, "\n", "")); }

std::string DecodeTranslationText(std::string_view cell) { return DecodeCommon(std::string(cell)); }

}  // namespace griya::tools
