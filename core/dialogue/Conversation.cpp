#include "core/dialogue/Conversation.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"

namespace Solvane::Gameplay::Dialogue {
namespace {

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

std::string Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// Decodes a document over a record in place: absent keys keep their values, a wrong type
// is reported with the field's path.
struct Reader {
    const nlohmann::json& node;
    std::string path;

    template <class T>
    void operator()(const char* name, T& field) {
        auto it = node.find(name);
        if (it == node.end() || it->is_null()) return;
        Read(*it, field, path + "." + name);
    }

    template <class T>
    static void Read(const nlohmann::json& j, T& out, const std::string& where) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) throw std::runtime_error(where + ": expected true or false");
            out = j.get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) throw std::runtime_error(where + ": expected a text");
            out = j.get<std::string>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) throw std::runtime_error(where + ": expected a whole number");
            out = j.get<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) throw std::runtime_error(where + ": expected a number");
            out = j.get<T>();
        } else if constexpr (requires { typename T::value_type; out.push_back(std::declval<typename T::value_type>()); }) {
            if (!j.is_array()) throw std::runtime_error(where + ": expected a list");
            T list;
            for (size_t i = 0; i < j.size(); ++i) {
                typename T::value_type item{};
                Read(j[i], item, where + "[" + std::to_string(i) + "]");
                list.push_back(std::move(item));
            }
            out = std::move(list);
        } else {
            if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
            Reader r{j, where};
            out.Visit(r);
        }
    }
};

}  // namespace

Dialogue::Dialogue(std::string_view /*title*/, std::string text, std::vector<DialogueChoice> choices)
    : ID("0"), Text(std::move(text)), Choices(std::move(choices)) {}

std::string Dialogue::GetText(std::string_view localeId) const {
    if (localeId == kBaseLocale) return Text;
    for (const auto& t : Translations)
        if (t.LocaleIdentifier == localeId) return t.Text;
    return Text;
}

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
        std::string text = ReplaceAll(ReplaceAll(c.ShowConditionID, "&&", "&"), "||", "|");
        size_t start = 0;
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

Dialogue* Conversation::GetDialogue(std::string_view id) {
    for (auto& d : Dialogues) {
        if (d.ID == id) {
            d.Talkers = Talkers;
            return &d;
        }
    }
    return nullptr;
}

Dialogue* Conversation::MainDialogue(const ConditionValues& /*values*/) {
    return Dialogues.empty() ? nullptr : &Dialogues.front();
}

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

std::shared_ptr<Conversation> Conversation::FromJson(const nlohmann::json& doc, std::string key) {
    if (!doc.is_object()) throw std::runtime_error("conversation " + key + ": expected an object");
    auto c = std::make_shared<Conversation>();
    c->Key = doc.contains("Key") && doc["Key"].is_string() ? doc["Key"].get<std::string>() : std::move(key);
    Reader r{doc, c->Key};
    c->Visit(r);
    for (auto& d : c->Dialogues)
        if (d.Choices.size() > 4) throw std::runtime_error(c->Key + ": dialogue " + d.ID + " has more than four choices");
    return c;
}

std::shared_ptr<Conversation> Conversation::Load(const std::string& contentDir, const std::string& key) {
    std::string path = contentDir + "/dialogue/" + key + ".json";
    std::string text, error;
    if (!engine::content::ReadContentText(path, text, error)) {
        engine::Log::Error("Conversation not found: " + error);
        return nullptr;
    }
    try {
        return FromJson(nlohmann::json::parse(text), key);
    } catch (const std::exception& e) {
        engine::Log::Error("Conversation " + key + " cannot be read: " + e.what());
        return nullptr;
    }
}

}  // namespace Solvane::Gameplay::Dialogue
