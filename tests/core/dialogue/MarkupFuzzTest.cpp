// Random inputs through the condition and markup scanners: nothing may throw, hang or read
// out of bounds (the sanitizer build checks the latter), and blanks never change a result.
#include <gtest/gtest.h>

#include <random>

#include "core/dialogue/Conversation.h"
#include "core/dialogue/DialogueCondition.h"
#include "core/dialogue/TalkerMarkup.h"

using namespace Solvane::Gameplay::Dialogue;

namespace {

// Most characters come from the symbols and names the scanners react to, so random strings often
// form partial tags and operators. One in sixteen is an arbitrary byte, including zero and values
// above 127. The length may be 0.
std::string RandomText(std::mt19937& rng, size_t maxLength) {
    static const std::string alphabet = "aAbBxX_019 &|!=<>[]{}@,\n\tPLAYERNPCall\\$^()-";
    std::uniform_int_distribution<size_t> len(0, maxLength);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> wild(0, 15);
    std::string s;
    size_t n = len(rng);
    for (size_t i = 0; i < n; ++i) s.push_back(wild(rng) == 0 ? static_cast<char>(rng() & 0xFF) : alphabet[pick(rng)]);
    return s;
}

TEST(MarkupFuzz, ScannersAreTotalOnRandomInput) {
    // The fixed seed repeats the same inputs on every run with the same standard library, so a
    // failing text can be reproduced.
    std::mt19937 rng(20261227);
    const ConditionValues values{{"a", true}, {"b", false}, {"x", 3}, {"A", 1}, {"B", true}};
    const std::vector<std::string> talkers{"A", "B"};
    const TextTagValues tags{{"PLAYER_NAME", "<b>Budi</b>"}, {"a", "[NPC]"}};
    size_t trueCount = 0;
    Dialogue d;
    d.Choices.resize(1);
    for (int i = 0; i < 100000; ++i) {
        std::string text = RandomText(rng, i % 50 == 0 ? 160 : 20);
        bool result = DialogueCondition::IsTrue(text, values);
        trueCount += result;
        // A blank after every character also splits two-character operators: "a>=1" becomes "a > =
        // 1 " and must still give the same result.
        if (i % 4 == 0) {
            std::string spaced;
            for (char c : text) {
                spaced.push_back(c);
                spaced.push_back(' ');
            }
            ASSERT_EQ(DialogueCondition::IsTrue(spaced, values), result) << text;
        }
        std::vector<std::string> names;
        DialogueCondition::GetKeys(text, names);
        DialogueCondition::IsConditionValid(text);
        DialogueCondition::IsExpressionValid(text);

        auto pages = TalkerMarkup::CutPages(text, talkers, tags);
        // A talker tag starts at most one page and the words before the first tag one more. Text
        // without tags is cut at blank lines, and each such cut uses up two newlines, hence half
        // the length.
        ASSERT_LE(pages.size(), TalkerMarkup::FindTalkerTags(text).size() + 1 + text.size() / 2);
        TalkerMarkup::DisplayName(text, talkers, "Budi");

        d.Choices[0].ShowConditionID = text;
        for (const auto& term : d.GetConditions()) {
            // The emptiness check must come first, as front() and back() need at least one
            // character.
            ASSERT_FALSE(term.empty());
            ASSERT_NE(term.front(), ' ');
            ASSERT_NE(term.back(), ' ');
        }
    }
    EXPECT_GT(trueCount, 0u);  // the generator does reach conditions that hold
}

}  // namespace
