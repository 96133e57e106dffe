#pragma once
// The story's action language, read apart from what it does. A dialogue's end action is a list
// of terms joined by "&" ("COMPLETE&SPAWN"); a term that is not one of the mission words is an
// action key whose words are joined by "_" ("give_Food_Nasi_3": the verb, the item key, a
// count). Conditions and mission tags use the same "_" words with a trailing count. A
// trailing count is read only when another word stands before it, so "PlayerHas_5" names
// the item "5". Nothing here throws: a malformed term reads as an error text the caller logs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Solvane::Gameplay::Missions::ActionLanguage {

// The pieces between separators, empty ones kept ("a__b" is "a", "", "b").
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& words, size_t from, size_t to, char separator);
// Digits only, within 32 bits; a sign or any other character is not a whole count.
std::optional<int32_t> WholeNumber(std::string_view text);
std::string Lower(std::string_view text);

// One term of a dialogue's end action.
enum class TermKind { Empty, Complete, Spawn, Progress, Unlock, Action };
struct Term {
    TermKind kind = TermKind::Empty;
    std::string text;     // the term as written
    std::string feature;  // Unlock: the second "_" word
    std::string error;    // Unlock without a feature name
};
std::vector<Term> ParseEndAction(std::string_view endAction);

// One action key.
enum class Verb { Give, TakeTag, Take, TakeMoney, GiveMoney, Binding };
struct Call {
    Verb verb = Verb::Binding;
    std::string subject;           // the item key or tag (words between verb and count)
    std::optional<int32_t> count;  // the trailing whole number, when there is one
    std::string key;               // the whole key (what a Binding compares)
    std::string error;             // a verb without what it needs
};
Call ParseAction(std::string_view key);

// One condition term of a dialogue's choices.
enum class ConditionKind { Money, Tag, Item, Counter };
struct Condition {
    ConditionKind kind = ConditionKind::Counter;
    std::string subject;  // the tag, item key or counter key
    int32_t atLeast = 1;  // storage and money: the amount needed; counters: when hasCount
    bool hasCount = false;
    std::string error;  // "money" without a whole amount
};
Condition ParseCondition(std::string_view term);

// A mission's event tag as auto-completion reads it: the key and a trailing count (0 without).
struct Tag {
    std::string key;
    int32_t count = 0;
    bool hasCount = false;
};
Tag ParseTag(std::string_view tag);

}  // namespace Solvane::Gameplay::Missions::ActionLanguage
