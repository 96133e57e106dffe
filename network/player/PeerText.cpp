/*
 * Counts UTF-8 characters by their lead bytes so text is cut between them, and writes text to
 * labels with markup off.
 */
#include "network/player/PeerText.h"

namespace griya::net {

std::string CapText(const std::string& text, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // 0xC3 starts with bits 110, so it takes 2 bytes; a stray continuation byte counts as one
        // character.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        if (i + n > text.size()) n = text.size() - i;
        if (chars == maxChars) break;
        if (n == 1 && (b < 0x20 || b == 0x7F)) out.push_back(' ');
        else out.append(text, i, n);
        ++chars;
        i += n;
    }
    return out;
}

void SetPlainText(engine::ui::Text* label, const std::string& text) {
    if (!label) return;
    label->richText = false;
    label->text = text;
}

}  // namespace griya::net
