/*
 * Builds conversations from JSON and answers their texts, choices, talkers and condition terms.
 * FromJson decodes a parsed document and validates it, reporting trouble by exception; Load finds
 * one conversation's file by key and answers null after logging. The getters take a locale and
 * look through the translations in order, the first match winning. Texts and choices fall back to
 * the base language, but talkers do not.
 */
#include "core/dialogue/Conversation.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Definitions.h"
#include "engine/data/Json.h"

namespace Solvane::Gameplay::Dialogue {
namespace {

// Replaced text is not scanned again, so "&&&&" becomes "&&" and not "&". `from` must not be
// empty: it would match everywhere without moving i, and the loop would not end.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, from.size(), from) == 0) {
            out.append(to);
            i += from.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

// Text made only of blanks gives an empty string, which GetConditions relies on to drop empty
// terms.
std::string Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}


}  // namespace

// The title is ignored, and each dialogue made here starts with the same ID, so GetDialogue finds
// only the first of them until the IDs are changed.
Dialogue::Dialogue(std::string_view /*title*/, std::string text, std::vector<DialogueChoice> choices)
    : ID("0"), Text(std::move(text)), Choices(std::move(choices)) {}

std::string Dialogue::GetText(std::string_view localeId) const {
    if (localeId == kBaseLocale) return Text;
    for (const auto& t : Translations)
        if (t.LocaleIdentifier == localeId) return t.Text;
    return Text;
}

// Works on copies in which only Text is replaced, so conditions and other fields stay those of the
// base choice. Labels beyond the number of choices are ignored.
std::vector<DialogueChoice> Dialogue::GetChoiceTexts(std::string_view localeId) const {
    if (localeId == kBaseLocale) return Choices;
    for (const auto& t : Translations) {
        if (t.LocaleIdentifier != localeId) continue;
        std::vector<DialogueChoice> out;
        for (size_t i = 0; i < Choices.size(); ++i) {
            DialogueChoice c = Choices[i];
            // A translation with fewer labels leaves the rest in the base language.
            if (i < t.Choices.size()) c.Text = t.Choices[i];
            out.push_back(std::move(c));
        }
        return out;
    }
    return Choices;
}

std::vector<std::string> Dialogue::GetConditions() const {
    std::vector<std::string> out;
    for (const auto& c : Choices) {
        if (c.ShowConditionID.empty()) continue;
        // Both spellings of an operator are brought to one character, so the split below looks at
        // single characters: "a && b || c" becomes "a & b | c" and gives a, b and c. Repeated
        // terms are kept here; Conversation::GetConditions removes them.
        std::string text = ReplaceAll(ReplaceAll(c.ShowConditionID, "&&", "&"), "||", "|");
        size_t start = 0;
        // Runs one step past the last character so that the final term, which no operator follows,
        // is also taken.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '&' || text[i] == '|') {
                // Trimmed, so that a value supplied under the term's text is the one the
                // condition looks up (it reads its names with the blanks removed).
                std::string piece = Trim(std::string_view(text).substr(start, i - start));
                if (!piece.empty()) out.push_back(std::move(piece));
                start = i + 1;
            }
        }
    }
    return out;
}

// Each hit copies the conversation's current talkers into the dialogue, overwriting what it held.
// The pointer leads into Dialogues, so do not keep it across changes to that list.
Dialogue* Conversation::GetDialogue(std::string_view id) {
    for (auto& d : Dialogues) {
        if (d.ID == id) {
            d.Talkers = Talkers;
            return &d;
        }
    }
    return nullptr;
}

// The values play no part: the first dialogue in the list is the main one.
Dialogue* Conversation::MainDialogue(const ConditionValues& /*values*/) {
    return Dialogues.empty() ? nullptr : &Dialogues.front();
}

// The reference belongs to this conversation and must not outlive it.
const std::vector<std::string>& Conversation::GetTalkers(std::string_view localeId) const {
    if (localeId == kBaseLocale) return Talkers;
    for (const auto& t : Translations)
        if (t.LocaleIdentifier == localeId) return t.Talkers;
    throw std::out_of_range("no talker translation for locale " + std::string(localeId));
}

std::vector<std::string> Conversation::GetConditions() const {
    std::vector<std::string> out;
    for (const auto& d : Dialogues)
        for (auto& term : d.GetConditions())
            if (std::find(out.begin(), out.end(), term) == out.end()) out.push_back(std::move(term));
    return out;
}

bool Conversation::Validate(std::string& error) const {
    for (const auto& d : Dialogues)
        if (d.Choices.size() > kMaxChoices) {
            // The limit is spelled out in this message, so a change of kMaxChoices has to be made
            // here too.
            error = "dialogue " + d.ID + " has more than four choices";
            return false;
        }
    return true;
}

std::shared_ptr<Conversation> Conversation::FromJson(const nlohmann::json& doc, std::string key) {
    if (!doc.is_object()) throw std::runtime_error("conversation " + key + ": expected an object");
    auto c = std::make_shared<Conversation>();
    // The document's own Key wins over the argument when it is a string. It is set before decoding
    // so that the errors below can name the conversation; `key` may have been moved from by then.
    c->Key = doc.contains("Key") && doc["Key"].is_string() ? doc["Key"].get<std::string>() : std::move(key);
    static constexpr std::string_view kRootKeys[] = {"Key", "key"};
    if (auto status = engine::data::FromContentJsonValue(doc, *c, kRootKeys); !status)
        throw std::runtime_error(c->Key + ": " + status.ToString());
    if (std::string why; !c->Validate(why)) throw std::runtime_error(c->Key + ": " + why);
    return c;
}

std::shared_ptr<Conversation> Conversation::Load(const std::string& contentDir, const std::string& key) {
    const auto file = std::filesystem::path(contentDir) / kContentPath / (key + ".json");
    if (!std::filesystem::exists(file)) {
        engine::Log::Error("Conversation not found: " + file.string());
        return nullptr;
    }
    engine::content::Definitions<Conversation> one;
    std::string error;
    // A file that reads well but holds no entry, or several, is refused too, since the caller
    // asked for one conversation.
    if (!one.Load(file, error) || one.size() != 1) {
        engine::Log::Error("Conversation " + key + " cannot be read: " + error);
        return nullptr;
    }
    // The caller gets an object of its own because `one` ends with this function.
    auto c = std::make_shared<Conversation>(one.Entries()[0]->value);
    c->Key = one.Entries()[0]->key;
    return c;
}

}  // namespace Solvane::Gameplay::Dialogue

GRIYA_DEFINITIONS(Solvane::Gameplay::Dialogue::Conversation);
