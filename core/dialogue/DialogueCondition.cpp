/*
 * Parses and evaluates condition texts in two stages. Normalise strips blanks and folds doubled
 * operators, then Scan cuts the result into terms and operators; MatchComparison and MatchSingle
 * read each term's shape, and EvaluateTerm looks its names up in the supplied values. A term that
 * cannot be read or resolved travels up as an empty optional, which IsTrue turns into false for
 * the whole condition. GetKeys and the validity checks work from the text alone and need no
 * values.
 */
#include "core/dialogue/DialogueCondition.h"

#include <charconv>

namespace Solvane::Gameplay::Dialogue {
namespace {

bool IsWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// End of a pattern anchored with "$": the very end, or just before one final line break.
bool AtPatternEnd(std::string_view s, size_t i) { return i == s.size() || (i + 1 == s.size() && s[i] == '\n'); }

// Blanks removed, then doubled operators folded to single ones ("&&" -> "&", "||" -> "|",
// each left to right without overlap, so a run of k equal operators keeps ceil(k / 2)).
std::string Normalise(std::string_view condition) {
    // One pass into a buffer of the input's size, which is enough because characters are only ever
    // dropped. Blanks are skipped without clearing pending, so "& &" folds just as "&&" does, and
    // "A B" becomes the single name "AB".
    std::string out(condition.size(), '\0');
    char* w = out.data();
    char pending = 0;  // an operator whose pair partner may follow
    for (char c : condition) {
        if (IsBlank(c)) continue;
        if ((c == '&' || c == '|') && pending == c) {
            pending = 0;  // the second of a pair: folded into the first
            continue;
        }
        pending = (c == '&' || c == '|') ? c : 0;
        *w++ = c;
    }
    out.resize(static_cast<size_t>(w - out.data()));
    return out;
}

// Cuts a normalised text at its operators; the pieces between them are the terms.
void Scan(std::string_view text, std::vector<std::string>& terms, std::vector<ConditionOperator>& ops) {
    // Yields one more term than operators for any input: an empty text gives one empty term, and
    // "A&&&B", normalised to "A&&B", gives "A", "" and "B".
    std::string current;
    for (char c : text) {
        if (c == '&' || c == '|') {
            terms.push_back(current);
            current.clear();
            ops.push_back(c == '&' ? ConditionOperator::And : ConditionOperator::Or);
        } else {
            current.push_back(c);
        }
    }
    terms.push_back(current);
}

// Digits only, so a sign makes it no number. A value above 2147483647 is refused by from_chars and
// then counts as a name, in Resolve and in GetKeys.
std::optional<int32_t> ReadNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    int32_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::optional<bool> ReadTruth(std::string_view s) {
    if (EqualsIgnoreCase(s, "true")) return true;
    if (EqualsIgnoreCase(s, "false")) return false;
    return std::nullopt;
}

// An operand: a truth literal, a number literal, or a name looked up with exact case.
std::optional<ConditionValue> Resolve(const std::string& operand, const ConditionValues& values) {
    // Literals are tried first, so a supplied value named "true" or "12" cannot be reached through
    // a comparison.
    if (auto t = ReadTruth(operand)) return ConditionValue(*t);
    if (auto n = ReadNumber(operand)) return ConditionValue(*n);
    auto it = values.find(operand);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

// The truth value of one term, or nothing when the term cannot be evaluated.
std::optional<bool> EvaluateTerm(const std::string& term, const ConditionValues& values) {
    if (auto cmp = DialogueCondition::MatchComparison(term)) {
        auto left = Resolve(cmp->left, values);
        auto right = Resolve(cmp->right, values);
        if (!left || !right) return std::nullopt;
        const std::string& op = cmp->comparer;
        // Ordering comparers need numbers on both sides, the equality ones truth values; an
        // unsuited pair gives nothing rather than false, and so fails the whole condition.
        if (op == ">" || op == "<" || op == ">=" || op == "<=") {
            const int32_t* a = std::get_if<int32_t>(&*left);
            const int32_t* b = std::get_if<int32_t>(&*right);
            if (!a || !b) return std::nullopt;
            if (op == ">") return *a > *b;
            if (op == "<") return *a < *b;
            if (op == ">=") return *a >= *b;
            return *a <= *b;
        }
        const bool* a = std::get_if<bool>(&*left);
        const bool* b = std::get_if<bool>(&*right);
        if (!a || !b) return std::nullopt;
        return op == "!=" ? *a != *b : *a == *b;
    }
    if (auto single = DialogueCondition::MatchSingle(term)) {
        auto it = values.find(single->name);
        if (it == values.end()) return std::nullopt;
        const bool* v = std::get_if<bool>(&it->second);
        if (!v) return std::nullopt;
        return single->negated ? !*v : *v;
    }
    return std::nullopt;
}

}  // namespace

std::optional<DialogueCondition::Comparison> DialogueCondition::MatchComparison(std::string_view term) {
    // Reads a word, a comparer and a word, with at most one blank on either side of the comparer.
    // "Count>=3" stops the first loop at 5, matches ">=" there and reads "3" from 7 to the end.
    size_t i = 0;
    while (i < term.size() && IsWordChar(term[i])) ++i;
    if (i == 0) return std::nullopt;
    Comparison out;
    out.left = std::string(term.substr(0, i));
    if (i < term.size() && IsBlank(term[i])) ++i;
    // Two-character comparers stand before their one-character prefixes; with ">" ahead of ">=",
    // "Count>=3" would leave "=3" as the right side and fail.
    static constexpr std::string_view kComparers[] = {"==", "!=", ">=", "<=", "<", ">", "="};
    bool found = false;
    for (std::string_view c : kComparers) {
        if (term.compare(i, c.size(), c) == 0) {
            out.comparer = std::string(c);
            i += c.size();
            found = true;
            break;
        }
    }
    if (!found) return std::nullopt;
    if (i < term.size() && IsBlank(term[i]) && i + 1 < term.size() && IsWordChar(term[i + 1])) ++i;
    size_t rightStart = i;
    while (i < term.size() && IsWordChar(term[i])) ++i;
    if (i == rightStart || !AtPatternEnd(term, i)) return std::nullopt;
    out.right = std::string(term.substr(rightStart, i - rightStart));
    return out;
}

std::optional<DialogueCondition::Single> DialogueCondition::MatchSingle(std::string_view term) {
    Single out;
    size_t i = 0;
    if (i < term.size() && term[i] == '!') {
        out.negated = true;
        ++i;
    }
    size_t start = i;
    while (i < term.size() && IsWordChar(term[i])) ++i;
    if (i == start || !AtPatternEnd(term, i)) return std::nullopt;
    out.name = std::string(term.substr(start, i - start));
    return out;
}

bool DialogueCondition::EvaluateExpressions(std::string_view condition, std::vector<std::string>& terms,
                                            std::vector<ConditionOperator>& operators) {
    // Both outputs are cleared first, so an empty text or a leading operator leaves them empty;
    // after a trailing operator they stay filled although the result is false.
    terms.clear();
    operators.clear();
    if (condition.empty()) return false;
    std::string text = Normalise(condition);
    if (text.empty() || text.front() == '&' || text.front() == '|') return false;
    Scan(text, terms, operators);
    if (text.back() == '&' || text.back() == '|') return false;
    return terms.size() == operators.size() + 1;
}

bool DialogueCondition::IsTrue(std::string_view condition, const ConditionValues& values) {
    std::vector<std::string> terms;
    std::vector<ConditionOperator> ops;
    if (!EvaluateExpressions(condition, terms, ops)) return false;
    std::vector<bool> truth;
    truth.reserve(terms.size());
    // Every term is evaluated before any folding: "A|B" is false when B is unknown, even if A is
    // true.
    for (const auto& term : terms) {
        auto v = EvaluateTerm(term, values);
        if (!v) return false;
        truth.push_back(*v);
    }
    // Left to right, "A|B&C" means (A or B) and C: with A and B true and C false it gives false.
    // truth[0] exists because a well-formed split has at least one term.
    bool result = truth[0];
    for (size_t i = 1; i < truth.size(); ++i) {
        if (ops[i - 1] == ConditionOperator::And)
            result = result && truth[i];
        else
            result = result || truth[i];
    }
    return result;
}

bool DialogueCondition::GetKeys(std::string_view condition, std::vector<std::string>& names) {
    names.clear();
    std::vector<std::string> terms;
    std::vector<ConditionOperator> ops;
    // Scan is used without the checks of EvaluateExpressions, so "A&" still yields A. A term of
    // neither shape adds nothing, and addName filters out the literals.
    Scan(Normalise(condition), terms, ops);
    auto addName = [&](const std::string& n) {
        if (ReadTruth(n) || ReadNumber(n)) return;
        names.push_back(n);
    };
    for (const auto& term : terms) {
        if (auto cmp = MatchComparison(term)) {
            addName(cmp->left);
            addName(cmp->right);
        } else if (auto single = MatchSingle(term)) {
            addName(single->name);
        }
    }
    return !names.empty();
}

bool DialogueCondition::IsExpressionValid(std::string_view term) {
    return !term.empty() && (MatchComparison(term) || MatchSingle(term));
}

// Judges form alone: an unknown name or a comparison of unsuited types passes here yet makes
// IsTrue false.
bool DialogueCondition::IsConditionValid(std::string_view condition) {
    std::vector<std::string> terms;
    std::vector<ConditionOperator> ops;
    if (!EvaluateExpressions(condition, terms, ops)) return false;
    if (ops.size() >= terms.size()) return false;
    for (const auto& t : terms)
        if (!IsExpressionValid(t)) return false;
    return true;
}

}  // namespace Solvane::Gameplay::Dialogue
