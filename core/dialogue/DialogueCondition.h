#pragma once
// The tiny condition language of dialogue choices: terms ("HasKey", "!Done", "Count>=3",
// "Flag==true") joined by "&"/"&&" and "|"/"||", folded strictly left to right with no
// precedence. Every malformed or unresolvable condition is simply false. The scanner is
// written by hand: it never throws, and its work is linear in the length of the text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Solvane::Gameplay::Dialogue {

// A value a caller supplies for a condition name: a truth value or a 32-bit number.
using ConditionValue = std::variant<bool, int32_t>;
using ConditionValues = std::map<std::string, ConditionValue, std::less<>>;

enum class ConditionOperator { And, Or };

class DialogueCondition {
public:
    static bool IsTrue(std::string_view condition, const ConditionValues& values);
    // Splits into terms and operators; false when the split is not well formed.
    static bool EvaluateExpressions(std::string_view condition, std::vector<std::string>& terms,
                                    std::vector<ConditionOperator>& operators);
    // Value names the condition uses, in order of appearance, repeats kept.
    static bool GetKeys(std::string_view condition, std::vector<std::string>& names);
    static bool IsConditionValid(std::string_view condition);
    static bool IsExpressionValid(std::string_view term);

    // The two term shapes, as the scanner reads them.
    struct Comparison {
        std::string left;
        std::string comparer;  // "==", "!=", ">=", "<=", "<", ">" or "="
        std::string right;
    };
    struct Single {
        bool negated = false;
        std::string name;
    };
    static std::optional<Comparison> MatchComparison(std::string_view term);
    static std::optional<Single> MatchSingle(std::string_view term);
};

}  // namespace Solvane::Gameplay::Dialogue
