/*
 * Turns the text of end actions and mission conditions into plain records, by substring tests and
 * underscore-separated words. Text goes through SplitActions or SplitTerms first, and each piece
 * then through ParseSimpleAction or ParseSimpleTerm. The functions share no state and carry
 * nothing out; unmatched text becomes Other or an event key.
 */
#include "story/family/SimpleMissionText.h"

#include <algorithm>
#include <cctype>

#include "story/missions/ActionLanguage.h"

namespace griya::story::family {

namespace AL = Solvane::Gameplay::Missions::ActionLanguage;

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// "<verb>_<words...>[_<count>]": the words after the verb, a whole last word as the count.
void ReadSubjectAndCount(SimpleAction& a) {
    // "Give_red_box_3" splits into Give, red, box and 3: the verb goes, 3 becomes the count and
    // "red_box" the subject. With no number at the end the count stays 1; "Give_3" leaves no
    // subject and sets the error.
    std::vector<std::string> words = AL::Split(a.text, '_');
    if (!words.empty()) words.erase(words.begin());
    if (!words.empty())
        if (auto n = AL::WholeNumber(words.back())) {
            a.count = *n;
            words.pop_back();
        }
    a.subject = AL::Join(words, 0, words.size(), '_');
    if (a.subject.empty()) a.error = "\"" + a.text + "\" names no item";
}

}  // namespace

std::vector<std::string> SplitActions(std::string_view endAction) {
    // Without "&&" the text comes back untouched, blanks included, so an empty text yields one
    // empty action.
    if (!Contains(endAction, "&&")) return {std::string(endAction)};
    std::string compact;
    for (char c : endAction)
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        // "Give_a&&COMPLETE" is cut at 6 and the next piece starts at 8, past both signs; a
        // trailing "&&" adds an empty last action.
        const size_t at = compact.find("&&", start);
        out.push_back(compact.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 2;
    }
    return out;
}

SimpleAction ParseSimpleAction(std::string_view action) {
    SimpleAction a;
    a.text = std::string(action);
    if (action == "COMPLETE") a.verb = SimpleVerb::Complete;
    else if (Contains(action, "Menu_Disable") || Contains(action, "Menu_Enable")) a.verb = SimpleVerb::Menu;
    else if (Contains(action, "Spawn")) {
        a.verb = SimpleVerb::Spawn;
        a.subject = a.text;
        for (size_t at = a.subject.find("Spawn_"); at != std::string::npos; at = a.subject.find("Spawn_"))
            a.subject.erase(at, 6);
    } else if (Contains(action, "Give")) {
        a.verb = SimpleVerb::Give;
        ReadSubjectAndCount(a);
    } else if (Contains(action, "TakeTag")) {
        // Tested ahead of "Take", which "TakeTag" also contains; swapped, tags would be read as
        // items.
        a.verb = SimpleVerb::TakeTag;
        ReadSubjectAndCount(a);
    } else if (Contains(action, "Take")) {
        a.verb = SimpleVerb::Take;
        ReadSubjectAndCount(a);
    } else if (action == "Enable_ThrowRock") a.verb = SimpleVerb::EnableThrowRock;
    else if (action == "Enable_Motor") a.verb = SimpleVerb::EnableMotor;
    else if (action == "Enable_MotorDoll") a.verb = SimpleVerb::EnableMotorDoll;
    else if (action == "Disable_MotorDoll") a.verb = SimpleVerb::DisableMotorDoll;
    else if (action == "Enable_Adik") a.verb = SimpleVerb::EnableAdik;
    return a;
}

bool ReplayedAfterRestart(const SimpleAction& action) {
    if (action.verb == SimpleVerb::Spawn) return true;
    // This reads the text rather than the verb, so a switch that parsed as Other is replayed too.
    return action.text.starts_with("Enable_") || action.text.starts_with("Disable_");
}

std::vector<std::string> SplitTerms(std::string_view progressEvent) {
    if (progressEvent.empty()) return {};
    return AL::Split(progressEvent, '&');
}

SimpleTerm ParseSimpleTerm(std::string_view term) {
    SimpleTerm t;
    // "PlayerHasTag" also contains "PlayerHas", so this test decides the kind: "PlayerHas_wood_5"
    // asks for the item "wood", at least 5.
    const bool tag = Contains(term, "PlayerHasTag");
    if (tag || Contains(term, "PlayerHas")) {
        t.kind = tag ? SimpleTermKind::Tag : SimpleTermKind::Item;
        std::vector<std::string> words = AL::Split(term, '_');
        if (!words.empty()) words.erase(words.begin());
        if (!words.empty())
            if (auto n = AL::WholeNumber(words.back())) {
                t.atLeast = *n;
                words.pop_back();
            }
        t.subject = AL::Join(words, 0, words.size(), '_');
        return t;
    }
    if (Contains(term, "Money")) {
        t.kind = SimpleTermKind::Money;
        const std::vector<std::string> words = AL::Split(term, '_');
        // The amount is the second word, so "Money_500" asks for 500. On an error atLeast keeps
        // its default of 1, so error has to be looked at first.
        const auto amount = words.size() > 1 ? AL::WholeNumber(words[1]) : std::nullopt;
        if (amount) t.atLeast = *amount;
        else t.error = "\"" + std::string(term) + "\" has no whole amount";
        return t;
    }
    t.subject = std::string(term);
    return t;
}

}  // namespace griya::story::family
