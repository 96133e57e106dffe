/*
 * Checks the conversation model without any UI: collecting conditions from choices, finding
 * dialogues, choosing translated texts, reading JSON documents and building the options for
 * showing a conversation. The models are mostly built in code, and the JSON tests add strict field
 * checks and the shipped sample. Conditions link the parts, since the terms a conversation lists
 * are the ones its caller must supply values for.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/dialogue/Conversation.h"
#include "core/dialogue/ConversationShowInfo.h"

using namespace Solvane::Gameplay::Dialogue;

namespace {

// Only the text is required; a choice without a condition has an empty ShowConditionID.
DialogueChoice Choice(std::string text, std::string condition = {}, bool show = false, std::string next = {}) {
    DialogueChoice c;
    c.Text = std::move(text);
    c.ShowConditionID = std::move(condition);
    c.ShowCondition = show;
    c.NextDialogueID = std::move(next);
    return c;
}

TEST(Conversation, GetConditionsGivesTrimmedTermsOnce) {
    Conversation conv;
    Dialogue d1;
    d1.Choices = {Choice("a", "A && !B"), Choice("b", "A | C>2")};
    Dialogue d2;
    d2.Choices = {Choice("c", " C>2 || D "), Choice("d")};
    conv.Dialogues = {d1, d2};
    // Terms come in order of first appearance across all dialogues. A and C>2 occur twice but are
    // listed once, "!B" keeps its mark, and the choice without a condition adds nothing.
    EXPECT_EQ(conv.GetConditions(), (std::vector<std::string>{"A", "!B", "C>2", "D"}));

    // Values supplied under the listed terms (a leading "!" stripped, the names of a
    // comparison read with GetKeys) are the ones the conditions look up.
    ConditionValues values;
    // Taken by value because the loop strips the leading "!" from its own copy.
    for (auto term : conv.GetConditions()) {
        std::vector<std::string> names;
        DialogueCondition::GetKeys(term, names);
        if (term.find('>') != std::string::npos) {
            // Gives C the value 3, which makes C>2 true; the plain names all become false.
            values[names.at(0)] = 3;
        } else {
            if (term.front() == '!') term.erase(0, 1);
            values[term] = false;
        }
    }
    EXPECT_EQ(values.size(), 4u);
    EXPECT_TRUE(DialogueCondition::IsTrue(d1.Choices[1].ShowConditionID, values));   // A | C>2
    // A is false here. Setting it to true below is enough, since B is already false and "!B"
    // holds.
    EXPECT_FALSE(DialogueCondition::IsTrue(d1.Choices[0].ShowConditionID, values));  // A && !B
    values["A"] = true;
    EXPECT_TRUE(DialogueCondition::IsTrue(d1.Choices[0].ShowConditionID, values));
}

TEST(Conversation, LookupsAndTranslations) {
    Conversation conv;
    conv.Talkers = {"Bu Sri", "Pak Joko"};
    conv.Translations = {{"English(en)", {"Mrs Sri", "Mr Joko"}}};
    Dialogue d;
    d.ID = "start";
    d.Text = "[NPC]Halo";
    d.Choices = {Choice("Ya"), Choice("Tidak"), Choice("")};
    d.Translations = {{"[NPC]Hello", "English(en)", {"Yes", "No"}}};
    conv.Dialogues = {d};

    Dialogue* found = conv.GetDialogue("start");
    ASSERT_NE(found, nullptr);
    // The dialogue was given no talkers of its own, so the lookup returns it with those of the
    // conversation.
    EXPECT_EQ(found->Talkers, conv.Talkers);
    EXPECT_EQ(conv.GetDialogue("Start"), nullptr);
    EXPECT_EQ(conv.GetDialogue("missing"), nullptr);
    // With no condition values the first dialogue is the main one.
    EXPECT_EQ(conv.MainDialogue({}), &conv.Dialogues[0]);

    EXPECT_EQ(found->GetText("English(en)"), "[NPC]Hello");
    EXPECT_EQ(found->GetText("Japanese(ja)"), "[NPC]Halo");
    auto translated = found->GetChoiceTexts("English(en)");
    ASSERT_EQ(translated.size(), 3u);
    EXPECT_EQ(translated[0].Text, "Yes");
    EXPECT_EQ(translated[1].Text, "No");
    // The translation has two labels for three choices, and the third must not be dropped or read
    // past the end of the list.
    EXPECT_EQ(translated[2].Text, "");  // shorter label list: the base label stays
    EXPECT_EQ(found->GetChoiceTexts(std::string(kBaseLocale))[0].Text, "Ya");

    EXPECT_EQ(conv.GetTalkers("English(en)")[1], "Mr Joko");
    EXPECT_EQ(conv.GetTalkers(std::string(kBaseLocale))[0], "Bu Sri");
    // Unlike GetText, which falls back to the base text, a locale without talker names is an
    // error.
    EXPECT_THROW(conv.GetTalkers("Japanese(ja)"), std::out_of_range);

    Dialogue made("judul", "[NPC]teks", {Choice("x")});
    EXPECT_EQ(made.ID, "0");
    // The talker is taken from the bracketed tag at the start of the text.
    EXPECT_EQ(made.Talkers, (std::vector<std::string>{"NPC"}));
    EXPECT_FALSE(made.AutoClose);
}

TEST(Conversation, ReadsDocumentsAndReportsBadOnes) {
    auto conv = Conversation::FromJson(nlohmann::json::parse(R"({
        "Talkers": ["Bu Sri"],
        "Dialogues": [{"ID": "a", "Text": "[NPC]Halo", "AutoClose": true,
                       "Choices": [{"Text": "Ya", "NextDialogueID": "b", "ShowCondition": true, "ShowConditionID": "x"}]}]
    })"), "sample");
    ASSERT_NE(conv, nullptr);
    EXPECT_EQ(conv->Key, "sample");
    ASSERT_EQ(conv->Dialogues.size(), 1u);
    EXPECT_TRUE(conv->Dialogues[0].AutoClose);
    ASSERT_EQ(conv->Dialogues[0].Choices.size(), 1u);
    EXPECT_EQ(conv->Dialogues[0].Choices[0].NextDialogueID, "b");
    // Read straight from the list without GetDialogue: the text's tag gives NPC, although the
    // conversation names Bu Sri.
    EXPECT_EQ(conv->Dialogues[0].Talkers, (std::vector<std::string>{"NPC"}));

    EXPECT_THROW(Conversation::FromJson(nlohmann::json::parse(R"({"Dialogues": [{"ID": 3}]})")), std::runtime_error);
    // Five choices in one dialogue are refused.
    EXPECT_THROW(Conversation::FromJson(nlohmann::json::parse(R"({"Dialogues": [{"Choices": [{},{},{},{},{}]}]})")),
                 std::runtime_error);
    // A missing document gives null, while one with bad content throws.
    EXPECT_EQ(Conversation::Load(GRIYA_CONTENT_DIR, "no_such_conversation"), nullptr);
    try {
        Conversation::FromJson(nlohmann::json::parse(R"({"Dialogues": [{"ID": "a", "Txt": "Halo"}]})"), "typo");
        ADD_FAILURE() << "a misspelt field was taken";
    } catch (const std::runtime_error& e) {
        // The message starts with the name passed to FromJson, followed by the path to the field.
        EXPECT_STREQ(e.what(), "typo: Dialogues[0].Txt: unknown field 'Txt'");
    }
}

TEST(Conversation, ShippedSamplesLoad) {
    auto conv = Conversation::Load(GRIYA_CONTENT_DIR, "sample_greeting");
    ASSERT_NE(conv, nullptr);
    EXPECT_NE(conv->GetDialogue("start"), nullptr);
    for (const auto& d : conv->Dialogues)
        for (const auto& c : d.Choices)
            if (!c.ShowConditionID.empty()) {
                EXPECT_TRUE(DialogueCondition::IsConditionValid(c.ShowConditionID));
            }
}

TEST(ConversationShowInfo, ChainsAndRefusesDuplicates) {
    ConversationShowInfo info;
    int animations = 0;
    info.OnAnimation([&](const std::string&) { ++animations; }).OnNPCAnimation([](const TalkerList&, const std::string&) {});
    // OnAnimation clears the flag and OnNPCAnimation sets it, so the order of the chain matters.
    EXPECT_TRUE(info.MultipleNPC);  // the last call decides
    info.OnAnimation([](const std::string&) {});
    EXPECT_FALSE(info.MultipleNPC);
    info.AnimationCallbacks.Invoke("Idle");
    // The counting callback came first and still runs, so the later OnAnimation added to the list
    // and did not replace it.
    EXPECT_EQ(animations, 1);

    info.AddTags({{"A", "1"}});
    EXPECT_THROW(info.AddTags({{"A", "2"}}), std::invalid_argument);
    // The refused call leaves the first value in place.
    EXPECT_EQ(info.Tags["A"], "1");
    info.AddCondition({{"X", true}});
    // The name alone decides, even when the new value is a number and the old one a truth value.
    EXPECT_THROW(info.AddCondition({{"X", 3}}), std::invalid_argument);

    info.AddOption("Beli", [] {}).AddOption("Hidden", [] {}, false);
    EXPECT_THROW(info.AddOption("Beli", [] {}), std::invalid_argument);
    // An option added with false is left out altogether, and the refused duplicate added nothing.
    ASSERT_EQ(info.AdditionalOptions.size(), 1u);
    EXPECT_EQ(info.AdditionalOptions[0].Label, "Beli");
}

}  // namespace
