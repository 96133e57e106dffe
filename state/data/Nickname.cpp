#include "state/data/Nickname.h"

namespace griya::state {

namespace {
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::string Nickname::Clean(std::string_view name) {
    std::string kept;
    kept.reserve(name.size());
    for (char c : name)
        if (c != '<' && c != '>' && c != '\0') kept += c;
    size_t b = 0, e = kept.size();
    while (b < e && IsBlank(static_cast<unsigned char>(kept[b]))) ++b;
    while (e > b && IsBlank(static_cast<unsigned char>(kept[e - 1]))) --e;
    std::string trimmed = kept.substr(b, e - b);
    // Cut after MaxLength characters: count the bytes that start a UTF-8 character.
    size_t chars = 0, i = 0;
    for (; i < trimmed.size(); ++i) {
        if ((static_cast<unsigned char>(trimmed[i]) & 0xC0) != 0x80) {
            if (chars == MaxLength) break;
            ++chars;
        }
    }
    trimmed.resize(i);
    // A cut may leave blanks at the end.
    while (!trimmed.empty() && IsBlank(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
    return trimmed;
}

}  // namespace griya::state
