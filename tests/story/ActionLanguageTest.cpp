// The story's action language read on its own: end-action terms, action keys, condition
// terms and mission tags, including the malformed ones a designer may write.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "story/missions/ActionLanguage.h"

namespace {

namespace AL = Solvane::Gameplay::Missions::ActionLanguage;

// Checks the parsers that turn the text in mission data into typed values: end actions joined by
// "&", single action keys, condition terms and mission tags. Each test walks a table whose rows
// give a text and the parts expected from it, with a label that names the row in a failure.
// Malformed text still yields a result, sometimes with an error message in it; the tests ask
// whether there is a message, not how it is worded. No scene is needed and no state is shared, so
// the tests can run in any order.
TEST(ActionLanguage, EndActionTermsInTheirOrderWithTheFirstMatchingRow) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<AL::TermKind> kinds;
        std::vector<std::string> features;  // of the Unlock terms, in order
        bool error = false;
    };
    using K = AL::TermKind;
    // Terms are cut at every single "&", and empty ones keep their place: "&&PROGRESS&" has three
    // separators and so gives four terms. "Unlock" is found anywhere in a term, while the mission
    // words must match in case.
    const Case cases[] = {
        {"complete then spawn", "COMPLETE&SPAWN", {K::Complete, K::Spawn}, {}},
        {"mission words are case-sensitive", "complete&Spawn", {K::Action, K::Action}, {}},
        {"unlock takes the second word only", "Unlock_Bike_extra", {K::Unlock}, {"Bike"}},
        {"unlock as a substring", "giveUnlock_Adik", {K::Unlock}, {"Adik"}},
        {"empty terms are skipped", "&&PROGRESS&", {K::Empty, K::Empty, K::Progress, K::Empty}, {}},
        {"unlock without a feature", "Unlock", {K::Unlock}, {""}, true},
        {"unlock with an empty feature", "Unlock_", {K::Unlock}, {""}, true},
        {"anything else is an action", "givemoney_500&COMPLETE", {K::Action, K::Complete}, {}},
    };
    for (const auto& c : cases) {
        const auto terms = AL::ParseEndAction(c.text);
        // Must stop the test on a mismatch, because the loop below indexes the expected kinds by
        // the parsed terms' positions.
        ASSERT_EQ(terms.size(), c.kinds.size()) << c.what;
        std::vector<std::string> features;
        bool error = false;
        for (size_t i = 0; i < terms.size(); ++i) {
            EXPECT_EQ(terms[i].kind, c.kinds[i]) << c.what << " term " << i;
            if (terms[i].kind == K::Unlock) features.push_back(terms[i].feature);
            // Errors are gathered over the whole text, so one bad term marks the row as faulty.
            error = error || !terms[i].error.empty();
        }
        EXPECT_EQ(features, c.features) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(ActionLanguage, ActionKeysNameAVerbAnItemAndACount) {
    struct Case {
        const char* what;
        const char* key;
        AL::Verb verb;
        std::string subject;
        std::optional<int32_t> count;
        bool error = false;
    };
    using V = AL::Verb;
    // A trailing number is a count only if an item key remains before it: "give_Food_Nasi_3" is
    // three of "Food_Nasi", but "give_5" is the item "5". A missing or unreadable money amount
    // leaves the count empty without an error, so whoever runs the call has to handle that;
    // 99999999999 fails because 32 bits end at 2147483647.
    const Case cases[] = {
        {"item key with an underscore and a count", "give_Food_Nasi_3", V::Give, "Food_Nasi", 3},
        {"the verb in any case", "GiVe_Kasur", V::Give, "Kasur", std::nullopt},
        {"a lone number is the item key", "give_5", V::Give, "5", std::nullopt},
        {"take by tag", "taketag_Bed_2", V::TakeTag, "Bed", 2},
        {"take", "take_Quest_KunciGudang", V::Take, "Quest_KunciGudang", std::nullopt},
        {"give without an item", "give", V::Give, "", std::nullopt, true},
        {"money to give", "givemoney_500", V::GiveMoney, "", 500},
        {"money to take without an amount", "takemoney", V::TakeMoney, "", std::nullopt},
        {"money amount that is not a number", "takemoney_banyak", V::TakeMoney, "", std::nullopt},
        {"a sign is not a whole count", "givemoney_-500", V::GiveMoney, "", std::nullopt},
        {"beyond 32 bits is not a count", "givemoney_99999999999", V::GiveMoney, "", std::nullopt},
        {"a designer key", "HireStallKeeper", V::Binding, "", std::nullopt},
    };
    for (const auto& c : cases) {
        const AL::Call call = AL::ParseAction(c.key);
        EXPECT_EQ(call.verb, c.verb) << c.what;
        // The key keeps the designer's text unchanged, whatever was split out of it.
        EXPECT_EQ(call.key, c.key) << c.what;
        // A designer's own key stands as a whole, so its subject and count are left unchecked.
        if (c.verb != V::Binding) {
            EXPECT_EQ(call.subject, c.subject) << c.what;
            EXPECT_EQ(call.count, c.count) << c.what;
        }
        EXPECT_EQ(!call.error.empty(), c.error) << c.what;
    }
}

TEST(ActionLanguage, ConditionTermsAndMissionTags) {
    struct Case {
        const char* what;
        const char* term;
        AL::ConditionKind kind;
        std::string subject;
        int32_t atLeast;
        bool hasCount;
        bool error = false;
    };
    using C = AL::ConditionKind;
    // Without a number, items and tags need at least 1 and a counter reports 0. Money reports a
    // count even when its amount is unreadable, so only the error tells "money_seribu" from a real
    // demand for 1.
    const Case cases[] = {
        {"money", "money_1000", C::Money, "", 1000, true},
        {"money without a whole amount", "money_seribu", C::Money, "", 1, true, true},
        {"money without an amount", "Money", C::Money, "", 1, true, true},
        {"a lone number is the item key", "PlayerHas_5", C::Item, "5", 1, false},
        {"item key and count", "PlayerHasAll_Bed_Lipat_2", C::Item, "Bed_Lipat", 2, true},
        {"tag", "playerhastag_Bed", C::Tag, "Bed", 1, false},
        {"tag and count", "PlayerHasTagAll_Furniture_3", C::Tag, "Furniture", 3, true},
        {"counter with a count", "Tenant_Accept_5", C::Counter, "Tenant_Accept", 5, true},
        {"counter without a count", "Tenant_Accept", C::Counter, "Tenant_Accept", 0, false},
    };
    for (const auto& c : cases) {
        const AL::Condition got = AL::ParseCondition(c.term);
        EXPECT_EQ(got.kind, c.kind) << c.what;
        EXPECT_EQ(got.subject, c.subject) << c.what;
        EXPECT_EQ(got.atLeast, c.atLeast) << c.what;
        EXPECT_EQ(got.hasCount, c.hasCount) << c.what;
        EXPECT_EQ(!got.error.empty(), c.error) << c.what;
    }

    // Only a last part made of digits is split off: "Day_Passed_3" gives 3, while the "A1" of a
    // room stays in the key.
    const AL::Tag days = AL::ParseTag("Day_Passed_3");
    EXPECT_EQ(days.key, "Day_Passed");
    EXPECT_EQ(days.count, 3);
    EXPECT_TRUE(days.hasCount);
    const AL::Tag room = AL::ParseTag("Room_Upgrade_A1");
    EXPECT_EQ(room.key, "Room_Upgrade_A1") << "an address is not a count";
    EXPECT_FALSE(room.hasCount);
    // A count of 0 also stands for "none written"; hasCount tells the two apart.
    EXPECT_EQ(AL::ParseTag("Day_Passed").count, 0);
}

}  // namespace
