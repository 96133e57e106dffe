#pragma once
// The authored side of conversations: a conversation holds its talkers and its dialogue
// nodes; a node holds a text in the talker markup, up to four choices (each optionally
// shown under a condition) and per-locale translations.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/dialogue/DialogueCondition.h"

namespace Solvane::Gameplay::Dialogue {

// The identifier text of the base language; its texts stand in the definitions' own fields.
inline constexpr std::string_view kBaseLocale = "Indonesian(id)";

struct DialogueChoice {
    std::string Text;
    std::string NextDialogueID;
    bool ShowCondition = false;
    std::string ShowConditionID;

    template <class V>
    void Visit(V& v) {
        v("Text", Text);
        v("NextDialogueID", NextDialogueID);
        v("ShowCondition", ShowCondition);
        v("ShowConditionID", ShowConditionID);
    }
};

struct DialogueTranslation {
    std::string Text;
    std::string LocaleIdentifier;
    std::vector<std::string> Choices;

    template <class V>
    void Visit(V& v) {
        v("Text", Text);
        v("LocaleIdentifier", LocaleIdentifier);
        v("Choices", Choices);
    }
};

class Dialogue {
public:
    std::string ID;
    std::vector<std::string> Talkers{"NPC"};
    std::string Text;
    std::string EndAction;
    bool AutoClose = false;
    std::vector<DialogueChoice> Choices = std::vector<DialogueChoice>(4);
    std::vector<DialogueTranslation> Translations;

    Dialogue() = default;
    // A node made at run time: ID "0"; the title is not kept.
    Dialogue(std::string_view title, std::string text, std::vector<DialogueChoice> choices);

    std::string GetText(std::string_view localeId) const;
    // The choices with their labels in that locale; the node's own choices never change.
    std::vector<DialogueChoice> GetChoiceTexts(std::string_view localeId) const;
    // The condition terms of the choices, in choice order, trimmed of surrounding blanks.
    std::vector<std::string> GetConditions() const;

    template <class V>
    void Visit(V& v) {
        v("ID", ID);
        v("Talkers", Talkers);
        v("Text", Text);
        v("EndAction", EndAction);
        v("AutoClose", AutoClose);
        v("Choices", Choices);
        v("Translations", Translations);
    }
};

struct ConversationTalkerTranslation {
    std::string LocaleIdentifier;
    std::vector<std::string> Talkers;

    template <class V>
    void Visit(V& v) {
        v("LocaleIdentifier", LocaleIdentifier);
        v("Talkers", Talkers);
    }
};

class Conversation {
public:
    std::string Key;  // the definition's key under content/dialogue
    std::vector<Dialogue> Dialogues;
    std::vector<std::string> Talkers{"Talker"};
    std::vector<ConversationTalkerTranslation> Translations;

    // Designer data: content/dialogue/<key>.json, one conversation a file (Definitions<T>).
    static constexpr const char* kContentPath = "dialogue";
    static constexpr std::size_t kMaxChoices = 4;

    virtual ~Conversation() = default;

    // The node with exactly that ID (its Talkers set to the conversation's), or null.
    Dialogue* GetDialogue(std::string_view id);
    // The first node; the values are not consulted.
    Dialogue* MainDialogue(const ConditionValues& values);
    // Throws std::out_of_range for a locale without translation.
    const std::vector<std::string>& GetTalkers(std::string_view localeId) const;
    // Every condition term of every choice, repeats removed, first occurrence kept.
    std::vector<std::string> GetConditions() const;

    template <class V>
    void Visit(V& v) {
        v("Dialogues", Dialogues);
        v("Talkers", Talkers);
        v("Translations", Translations);
    }

    // False with `error` when a dialogue offers more than kMaxChoices choices.
    bool Validate(std::string& error) const;

    // Reads a conversation document by the content rules (a misspelt field is refused);
    // throws std::runtime_error naming what is wrong.
    static std::shared_ptr<Conversation> FromJson(const nlohmann::json& doc, std::string key = {});
    // content/dialogue/<key>.json under the content folder; null with a log line when it
    // cannot be read.
    static std::shared_ptr<Conversation> Load(const std::string& contentDir, const std::string& key);
};

}  // namespace Solvane::Gameplay::Dialogue
