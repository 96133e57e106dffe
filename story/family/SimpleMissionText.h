#pragma once
// The family characters' own action language, read apart from what it does. A conversation's
// end action is one action, or several joined by "&&" (blanks ignored then): "COMPLETE",
// "Spawn_<group>", "Give_<item>[_<count>]", "TakeTag_<tag>[_<count>]", "Take_<item>[_<count>]",
// "Enable_<feature>" / "Disable_<feature>"; tests are case-sensitive and the first that applies
// wins. A mission's condition is terms joined by a single "&": "PlayerHasTag_<tag>[_<n>]",
// "PlayerHas_<item>[_<n>]", "Money_<amount>", or an event key. Nothing here throws: a
// malformed action or term reads with an error text the caller logs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace griya::story::family {

// The actions of one end-action text, in order.
std::vector<std::string> SplitActions(std::string_view endAction);

enum class SimpleVerb {
    Complete,
    Menu,  // "Menu_Disable"/"Menu_Enable": the menus are not the family's business
    Spawn,
    Give,
    TakeTag,
    Take,
    EnableThrowRock,
    EnableMotor,
    EnableMotorDoll,
    DisableMotorDoll,
    EnableAdik,
    Other,
};
struct SimpleAction {
    SimpleVerb verb = SimpleVerb::Other;
    std::string text;     // the action as written
    std::string subject;  // Spawn: the group key; Give/Take: the item key; TakeTag: the tag
    int32_t count = 1;
    std::string error;  // Give/Take/TakeTag without a key
};
SimpleAction ParseSimpleAction(std::string_view action);

// What a restart replays of a talked-through mission: the switches that stand for the talk
// ("Enable_"/"Disable_") and the pickables it put out; grants and "COMPLETE" never again.
bool ReplayedAfterRestart(const SimpleAction& action);

enum class SimpleTermKind { Tag, Item, Money, Event };
struct SimpleTerm {
    SimpleTermKind kind = SimpleTermKind::Event;
    std::string subject;  // tag, item key or event key
    int64_t atLeast = 1;
    std::string error;  // "Money" without a whole amount
};
std::vector<std::string> SplitTerms(std::string_view progressEvent);
SimpleTerm ParseSimpleTerm(std::string_view term);

}  // namespace griya::story::family
