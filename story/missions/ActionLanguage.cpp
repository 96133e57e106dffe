/*
 * Turns the text of end actions, action keys, conditions and mission tags into small structs
 * without touching game state. The key parsers cut their text with Split, choose a kind from the
 * first words and put the rest back together with Join, so an item key may itself contain "_".
 * Trailing counts go through WholeNumber.
 */
#include "story/missions/ActionLanguage.h"

#include <cctype>
#include <limits>

namespace Solvane::Gameplay::Missions::ActionLanguage {

// Empty text still gives one empty word, so the parsers below can call words.front() without a
// check.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            words.emplace_back(text.substr(start));
            return words;
        }
        words.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string Join(const std::vector<std::string>& words, size_t from, size_t to, char separator) {
    std::string out;
    for (size_t i = from; i < to && i < words.size(); ++i) {
        if (i > from) out += separator;
        out += words[i];
    }
    return out;
}

std::optional<int32_t> WholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so int64_t cannot overflow however long the text is:
        // "2147483647" is read, "2147483648" gives no number.
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<Term> ParseEndAction(std::string_view endAction) {
    std::vector<Term> terms;
    for (std::string& text : Split(endAction, '&')) {
        Term term;
        term.text = text;
        // The mission words must match the whole term in capitals; "complete" falls through to
        // Action.
        if (text.empty()) term.kind = TermKind::Empty;
        else if (text == "COMPLETE") term.kind = TermKind::Complete;
        else if (text == "SPAWN") term.kind = TermKind::Spawn;
        else if (text == "PROGRESS") term.kind = TermKind::Progress;
        else if (text.find("Unlock") != std::string::npos) {
            // A term with "Unlock" anywhere in it lands here and not among the action keys;
            // "Unlock_Kitchen_2" yields the feature "Kitchen".
            term.kind = TermKind::Unlock;
            const auto words = Split(text, '_');
            if (words.size() < 2 || words[1].empty())
                term.error = "the term \"" + text + "\" names no feature to unlock";
            else term.feature = words[1];
        } else term.kind = TermKind::Action;
        terms.push_back(std::move(term));
    }
    return terms;
}

namespace {

// The words after the first, with a trailing count split off when another word stands before it.
void SubjectAndCount(const std::vector<std::string>& words, std::string& subject, std::optional<int32_t>& count) {
    // "give_Food_Nasi_3" has four words: 3 becomes the count and the two before it join to
    // "Food_Nasi". "give_5" has two, so the 5 stays the subject and count is left unset.
    size_t end = words.size();
    if (words.size() > 2)
        if (auto n = WholeNumber(words.back())) {
            count = n;
            end -= 1;
        }
    subject = Join(words, 1, end, '_');
}

}  // namespace

Call ParseAction(std::string_view key) {
    Call call;
    call.key = std::string(key);
    const auto words = Split(key, '_');
    // Only the verb is lowered; the subject keeps its case.
    const std::string verb = Lower(words.front());
    if (verb == "give") call.verb = Verb::Give;
    else if (verb == "taketag") call.verb = Verb::TakeTag;
    else if (verb == "take") call.verb = Verb::Take;
    else if (verb == "takemoney") call.verb = Verb::TakeMoney;
    else if (verb == "givemoney") call.verb = Verb::GiveMoney;
    else return call;  // a designer binding, compared whole
    if (call.verb == Verb::TakeMoney || call.verb == Verb::GiveMoney) {
        // The amount is the last word; without a whole number there the action does nothing.
        if (words.size() > 1) call.count = WholeNumber(words.back());
        call.subject.clear();
        return call;
    }
    SubjectAndCount(words, call.subject, call.count);
    if (call.subject.empty()) call.error = "the action \"" + call.key + "\" names no item";
    return call;
}

Condition ParseCondition(std::string_view term) {
    Condition c;
    const auto words = Split(term, '_');
    const std::string kind = Lower(words.front());
    if (kind == "money") {
        c.kind = ConditionKind::Money;
        c.hasCount = true;
        auto n = words.size() > 1 ? WholeNumber(words[1]) : std::nullopt;
        if (!n) c.error = "the condition \"" + std::string(term) + "\" has no whole amount of money";
        else c.atLeast = *n;
        return c;
    }
    if (kind == "playerhastag" || kind == "playerhastagall" || kind == "playerhas" || kind == "playerhasall") {
        // Both tag spellings begin with "playerhastag", and the "all" forms parse the same as the
        // plain ones.
        c.kind = kind.starts_with("playerhastag") ? ConditionKind::Tag : ConditionKind::Item;
        std::optional<int32_t> n;
        SubjectAndCount(words, c.subject, n);
        c.hasCount = n.has_value();
        c.atLeast = n.value_or(1);
        return c;
    }
    // Without a count atLeast is 0 and hasCount false, which lets the caller ask just whether the
    // counter exists.
    c.kind = ConditionKind::Counter;
    Tag tag = ParseTag(term);
    c.subject = tag.key;
    c.hasCount = tag.hasCount;
    c.atLeast = tag.count;
    return c;
}

Tag ParseTag(std::string_view text) {
    Tag tag;
    auto words = Split(text, '_');
    // One word before the count is enough here: "Food_Serve_10" reads as "Food_Serve" and 10,
    // while a lone "10" stays the key.
    if (words.size() > 1)
        if (auto n = WholeNumber(words.back())) {
            tag.count = *n;
            tag.hasCount = true;
            words.pop_back();
        }
    tag.key = Join(words, 0, words.size(), '_');
    return tag;
}

}  // namespace Solvane::Gameplay::Missions::ActionLanguage
