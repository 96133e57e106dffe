/*
 * Pins down the small condition language used by dialogue choices. A table runs whole conditions
 * against given values, and the later tests look at the parts: listing names, splitting into terms
 * and operators, and checking validity. Evaluation does not throw on bad input; a condition that
 * cannot be read is false.
 */
#include <gtest/gtest.h>

#include "core/dialogue/DialogueCondition.h"

using namespace Solvane::Gameplay::Dialogue;

namespace {

// The values hold truth values or whole numbers, and the two kinds do not mix: 1 does not count as
// true.
struct Case {
    const char* condition;
    ConditionValues values;
    bool expected;
};

TEST(DialogueCondition, IsTrueTable) {
    const ConditionValues hasKey{{"HasKey", true}};
    // Operators apply strictly from left to right. For "a|b&c" with a true and the others false,
    // (a|b)&c is false, whereas giving & precedence would yield true. Truth literals ignore case,
    // but names do not.
    const Case cases[] = {
        {"HasKey", hasKey, true},
        {"!HasKey", hasKey, false},
        {"hasKey", hasKey, false},  // names keep their case
        {"HasKey", {{"HasKey", 1}}, false},
        {"Count>=3", {{"Count", 3}}, true},
        {"Count >= 3", {{"Count", 3}}, true},
        {"  Count  >=\t3 ", {{"Count", 3}}, true},
        {"Count>=x", {{"Count", 3}}, false},
        {"Count==3", {{"Count", 3}}, false},  // equality is only for truth values
        {"Count>2", {{"Count", 3}}, true},
        {"Count<3", {{"Count", 3}}, false},
        {"2<Count", {{"Count", 3}}, true},
        {"Count<=Max", {{"Count", 3}, {"Max", 3}}, true},
        {"Flag>1", {{"Flag", true}}, false},
        {"Flag==true", {{"Flag", true}}, true},
        {"Flag!=TRUE", {{"Flag", true}}, false},
        {"Flag=FaLsE", {{"Flag", false}}, true},
        {"A==B", {{"A", false}, {"B", false}}, true},
        {"A!=B", {{"A", false}, {"B", true}}, true},
        {"a|b&c", {{"a", true}, {"b", false}, {"c", false}}, false},
        {"a&b|c", {{"a", false}, {"b", true}, {"c", true}}, true},
        {"a || b", {{"a", false}, {"b", true}}, true},
        {"a&&b", {{"a", true}, {"b", true}}, true},
        {"a&&b", {{"a", true}, {"b", false}}, false},
        {"a|missing", {{"a", true}}, false},  // a term that cannot be read fails the whole
        {"a&", {{"a", true}}, false},
        {"&a", {{"a", true}}, false},
        {"|a", {{"a", true}}, false},
        {"a&&|b", {{"a", true}, {"b", true}}, false},
        {"a&|b", {{"a", true}, {"b", true}}, false},
        {"   ", {{"a", true}}, false},
        {"", {{"a", true}}, false},
        {"a b", {{"ab", true}}, true},  // blanks are removed everywhere
        {"a-b", {{"a", true}}, false},
        {"99999999999>1", {}, false},  // not a 32-bit number, and no such name
        {"!!a", {{"a", true}}, false},
    };
    // The condition is printed on failure, since all rows share this one check.
    for (const auto& c : cases)
        EXPECT_EQ(DialogueCondition::IsTrue(c.condition, c.values), c.expected) << "condition: \"" << c.condition << "\"";
}

TEST(DialogueCondition, GetKeysListsNamesInOrder) {
    std::vector<std::string> names;
    EXPECT_TRUE(DialogueCondition::GetKeys("x>=10 && !Done || true", names));
    // Numbers, truth literals and the "!" mark are left out, so only names needing a value remain.
    EXPECT_EQ(names, (std::vector<std::string>{"x", "Done"}));

    EXPECT_TRUE(DialogueCondition::GetKeys("a==b | a | 3<c | @@ | FALSE", names));
    // A repeated name is listed again, the unreadable "@@" is skipped, and names from the previous
    // call are gone.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "a", "c"}));

    // The result is false when no name was found, and the list is emptied.
    EXPECT_FALSE(DialogueCondition::GetKeys("true & 12 & ??", names));
    EXPECT_TRUE(names.empty());
}

TEST(DialogueCondition, ValiditySplitAndTerms) {
    std::vector<std::string> terms;
    std::vector<ConditionOperator> ops;
    EXPECT_TRUE(DialogueCondition::EvaluateExpressions("a & b || c", terms, ops));
    EXPECT_EQ(terms, (std::vector<std::string>{"a", "b", "c"}));
    // Single and double signs give the same operator, and there is one operator fewer than there
    // are terms.
    EXPECT_EQ(ops, (std::vector<ConditionOperator>{ConditionOperator::And, ConditionOperator::Or}));
    EXPECT_FALSE(DialogueCondition::EvaluateExpressions("a&", terms, ops));

    EXPECT_TRUE(DialogueCondition::IsConditionValid("a & x>=2 | !b"));
    EXPECT_FALSE(DialogueCondition::IsConditionValid("a & x>=>2"));
    EXPECT_FALSE(DialogueCondition::IsConditionValid("a&|b"));

    EXPECT_TRUE(DialogueCondition::IsExpressionValid("x >= 2"));
    EXPECT_TRUE(DialogueCondition::IsExpressionValid("!flag_1"));
    EXPECT_FALSE(DialogueCondition::IsExpressionValid(""));
    // Stricter than IsTrue, which removes all blanks before reading.
    EXPECT_FALSE(DialogueCondition::IsExpressionValid("x  >= 2"));  // one blank at most on each side
    EXPECT_FALSE(DialogueCondition::IsExpressionValid("x>"));
}

}  // namespace
