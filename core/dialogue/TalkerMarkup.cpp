/*
 * Turns an authored dialogue text into a list of pages, each with a speaker, a shown name, an
 * animation, a look-at target and its words. CutPages drives the work: it finds the talker tags
 * and hands the words after each one to makePage, or cuts at blank lines when the text has no
 * talker tag. The finders return spans in text order, and RemoveSpans and ReplaceTextTags copy the
 * text around them in one forward pass. Spans are offsets into the exact string that was scanned,
 * so they are useless on an edited copy. Nothing is kept between calls.
 */
#include "core/dialogue/TalkerMarkup.h"

#include <charconv>

namespace Solvane::Gameplay::Dialogue {
namespace {

// Compares ASCII ranges by hand, so the result does not depend on the locale and a byte outside
// ASCII ends a look-at name.
bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Marks of the form OPEN, one or more characters other than CLOSE, CLOSE; leftmost first,
// never overlapping.
std::vector<MarkupSpan> FindDelimited(std::string_view text, char open, char close) {
    std::vector<MarkupSpan> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = text.find(open, i);
        if (start == std::string_view::npos) break;
        // Further opening marks are not looked for here, so "[[A]" is one span whose group is
        // "[A".
        size_t stop = text.find(close, start + 1);
        if (stop == std::string_view::npos) break;  // no later opening mark can close either
        if (stop == start + 1) {  // empty group: no match here
            i = start + 1;
            continue;
        }
        out.push_back({start, stop + 1, std::string(text.substr(start + 1, stop - start - 1))});
        i = stop + 1;
    }
    return out;
}

// Takes digits only, so a sign or a blank fails, and so does a number too large for size_t, which
// from_chars reports as an error.
bool ReadIndex(std::string_view s, size_t& out) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += ",  ";
        out += names[i];
    }
    return out;
}

// One talker of a tag ("PLAYER", "NPC", "NPC<n>"); anything else is shown as written.
std::string SingleName(std::string_view name, const std::vector<std::string>& talkers, std::string_view playerName) {
    std::string lower = TalkerMarkup::ToLower(name);
    if (lower == "player") return std::string(playerName);
    if (lower == "npc") return talkers.empty() ? std::string(name) : talkers[0];
    // Indexes count from zero: "NPC2" leaves "2" and gives talkers[2], the third name, while plain
    // "NPC" has already returned talkers[0]. Blanks are not trimmed, so " NPC2" leaves " 2", fails
    // ReadIndex and is shown as written.
    std::string rest;
    for (size_t i = 0; i < lower.size();) {  // the name with every "npc" taken out
        if (lower.compare(i, 3, "npc") == 0) {
            i += 3;
        } else {
            rest.push_back(lower[i++]);
        }
    }
    size_t index = 0;
    if (ReadIndex(rest, index) && index < talkers.size()) return talkers[index];
    return std::string(name);
}

}  // namespace

// Changes ASCII letters only and keeps the length; other bytes pass through untouched.
std::string TalkerMarkup::ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string TalkerMarkup::ToUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::vector<std::string> TalkerMarkup::Split(std::string_view s, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    // The index runs one past the last character so that the final piece is emitted too: "a,,b"
    // gives "a", "" and "b", and an empty input gives one empty piece.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == separator) {
            out.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::vector<MarkupSpan> TalkerMarkup::FindTalkerTags(std::string_view text) { return FindDelimited(text, '[', ']'); }
std::vector<MarkupSpan> TalkerMarkup::FindAnimationTags(std::string_view text) { return FindDelimited(text, '{', '}'); }
std::vector<MarkupSpan> TalkerMarkup::FindTextTags(std::string_view text) { return FindDelimited(text, '<', '>'); }

std::vector<MarkupSpan> TalkerMarkup::FindLookatTags(std::string_view text) {
    std::vector<MarkupSpan> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t at = text.find('@', i);
        if (at == std::string_view::npos) break;
        size_t j = at + 1;
        while (j < text.size() && IsAlnum(text[j])) ++j;
        if (j == at + 1) {
            i = at + 1;
            continue;
        }
        MarkupSpan span{at, j, std::string(text.substr(at + 1, j - at - 1))};
        // Takes one blank at most: in "@NPC1 Hi" the span runs from 0 to 6, so removing it leaves
        // "Hi" without a leading space.
        if (j < text.size() && IsBlank(text[j])) span.end = j + 1;
        out.push_back(std::move(span));
        i = out.back().end;
    }
    return out;
}

// The spans must come from this same text, in ascending order and without overlap; otherwise
// s.begin - pos would wrap around and text would be repeated or the substr call would throw.
std::string TalkerMarkup::RemoveSpans(std::string_view text, const std::vector<MarkupSpan>& spans) {
    std::string out;
    size_t pos = 0;
    for (const auto& s : spans) {
        out.append(text.substr(pos, s.begin - pos));
        pos = s.end;
    }
    out.append(text.substr(pos));
    return out;
}

std::string TalkerMarkup::ReplaceTextTags(std::string_view text, const TextTagValues& tags) {
    std::string out;
    size_t pos = 0;
    for (const auto& s : FindTextTags(text)) {
        out.append(text.substr(pos, s.begin - pos));
        auto it = tags.find(s.group);
        out.append(it != tags.end() ? it->second : s.group);
        pos = s.end;
    }
    out.append(text.substr(pos));
    return out;
}

std::string TalkerMarkup::DisplayName(std::string_view talker, const std::vector<std::string>& talkers,
                                      std::string_view playerName) {
    std::string lower = ToLower(talker);
    if (lower == "player") return std::string(playerName);
    if (lower == "all") {
        std::vector<std::string> names{std::string(playerName)};
        names.insert(names.end(), talkers.begin(), talkers.end());
        return JoinNames(names);
    }
    if (lower == "allnpc") return JoinNames(talkers);
    // The group words above are matched against the whole tag only. Inside a list such as
    // "ALL,PLAYER", SingleName does not know "ALL" and returns it as written.
    if (talker.find(',') != std::string_view::npos) {
        std::vector<std::string> names;
        for (const auto& part : Split(talker, ',')) names.push_back(SingleName(part, talkers, playerName));
        return JoinNames(names);
    }
    return SingleName(talker, talkers, playerName);
}

std::vector<DialogueTalker> TalkerMarkup::CutPages(std::string_view text, const std::vector<std::string>& talkers,
                                                   const TextTagValues& tags) {
    std::string playerName;
    if (auto it = tags.find("PLAYER_NAME"); it != tags.end()) playerName = it->second;

    auto makePage = [&](std::string talker, std::string_view piece) {
        DialogueTalker page;
        page.TalkerName = std::move(talker);
        page.IsPlayer = ToLower(page.TalkerName) == "player";
        // Only the first animation and the first look-at tag set a field, but RemoveSpans takes
        // every one of them out of the words.
        auto anims = FindAnimationTags(piece);
        if (!anims.empty()) page.Anim = anims.front().group;
        std::string withoutAnims = RemoveSpans(piece, anims);
        auto looks = FindLookatTags(piece);
        if (!looks.empty()) page.Lookat = looks.front().group;
        // Look-at tags are searched for again because taking out the animation tags has shifted
        // the offsets held in looks. Text tags are filled in last, so a value containing "@" or
        // "{" is not mistaken for a mark.
        page.Dialogue = ReplaceTextTags(RemoveSpans(withoutAnims, FindLookatTags(withoutAnims)), tags);
        page.DisplayName = DisplayName(page.TalkerName, talkers, playerName);
        return page;
    };

    std::vector<DialogueTalker> pages;
    auto talkerTags = FindTalkerTags(text);
    if (talkerTags.empty()) {
        // No talkers named: pages are cut at blank lines and spoken by the talkers in turn.
        // The cut comes before the tags are filled in, so a value can never add pages.
        size_t start = 0, index = 0;
        // When the text ends in a blank line, start equals text.size() here; the piece is then
        // empty, makes no page, and the missing cut ends the loop.
        while (start <= text.size()) {
            size_t cut = text.find("\n\n", start);
            std::string_view piece = text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
            if (!piece.empty()) {
                // Only pages that are kept advance index, so extra blank lines do not skip a
                // talker's turn. With two talkers, three pages go to NPC0, NPC1 and NPC0; with no
                // talkers, each page is NPC0 with an empty shown name.
                size_t n = talkers.empty() ? 0 : index % talkers.size();
                DialogueTalker page;
                page.TalkerName = "NPC" + std::to_string(n);
                page.Dialogue = ReplaceTextTags(piece, tags);
                page.DisplayName = talkers.empty() ? std::string() : talkers[n];
                pages.push_back(std::move(page));
                ++index;
            }
            if (cut == std::string_view::npos) break;
            start = cut + 2;
        }
        return pages;
    }

    // Words before the first tag belong to the first conversation talker, unless they are
    // only blanks; a tag with nothing after it makes no page.
    std::string_view lead = text.substr(0, talkerTags.front().begin);
    bool leadHasText = false;
    for (char c : lead)
        if (!IsBlank(c)) leadHasText = true;
    // The talker "NPC" makes DisplayName pick talkers[0], or show "NPC" itself when the list is
    // empty.
    if (leadHasText) pages.push_back(makePage("NPC", lead));
    for (size_t i = 0; i < talkerTags.size(); ++i) {
        size_t begin = talkerTags[i].end;
        size_t end = i + 1 < talkerTags.size() ? talkerTags[i + 1].begin : text.size();
        std::string_view piece = text.substr(begin, end - begin);
        // Only a truly empty piece is dropped; a single blank between two tags still makes a page,
        // unlike in the lead.
        if (piece.empty()) continue;
        pages.push_back(makePage(talkerTags[i].group, piece));
    }
    return pages;
}

}  // namespace Solvane::Gameplay::Dialogue
