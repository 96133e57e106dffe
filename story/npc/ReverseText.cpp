/*
 * Mirrors text line by line. Reversed cuts the text at newlines, strips the talker marks from each
 * line, and joins the results of Backwards in the original line order.
 */
#include "story/npc/ReverseText.h"

#include <vector>

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(ReverseText);

namespace {

void EraseAll(std::string& line, const std::string& mark) {
    // Each search starts again from the front, so a mark formed by an erasure is removed too. The
    // mark must not be empty, or the loop would not end.
    for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark)) line.erase(at, mark.size());
}

// Back to front by UTF-8 characters (a continuation byte stays with its lead byte).
std::string Backwards(const std::string& line) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < line.size();) {
        size_t n = 1;
        while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
        characters.push_back(line.substr(i, n));
        i += n;
    }
    std::string out;
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) out += *it;
    return out;
}

}  // namespace

std::string ReverseText::Reversed(const std::string& text) {
    std::string result;
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The marks go before the reversal, since afterwards they would no longer match.
        EraseAll(line, "Orang Gila : ");
        EraseAll(line, "Orang gila : ");
        if (!first) result += '\n';
        result += Backwards(line);
        // The last line has no newline after it and ends the loop: "ab\ncd" gives "ba\ndc", and
        // empty text gives empty text.
        if (end == std::string::npos) return result;
        start = end + 1;
    }
}
