#pragma once
// Running player actions, and actions by name.
//
//   Run(action)    Query; a refusal shows its popup and changes nothing; an allowed action
//                  executes inside one save group and OnExecuted is raised once. Menus call it.
//   Try(action)    the same without showing anything: the answer says why it was refused.
//                  Missions, gift codes, the store, the console and the co-op host call it.
//   Encode/Decode  an action as text: its name, a space, its fields as a JSON object
//                  ("UpgradeRoom {\"Block\":\"A\",\"Room\":2}"); a console types this form
//                  and co-op sends it. Decode refuses an unknown name or field with its name.
//
// Each action registers its name once, in its own .cpp after the struct: GRIYA_ACTION(Type).
// A name registered twice is a programmer's fault: Clashes() names it and a test fails.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/PerRun.h"
#include "engine/base/Status.h"
#include "state/actions/PlayerAction.h"

namespace griya::state {

struct RunOptions {
    // Runs after the refusal popup's "Topup Yuk" has opened the store (a menu closes itself).
    std::function<void()> afterTopUp;
};

// Query, then Execute in one save group when allowed. True when the action ran.
bool Run(PlayerAction& action, const RunOptions& options = {});
// As Run, showing nothing: the query's answer (allowed when the action ran).
ActionQuery Try(PlayerAction& action);
// Shows what the player is told of a refusal (nothing for an allowed query).
void ShowRefusal(const ActionQuery& query, const RunOptions& options = {});

// Raised once after every action that executed, with the action (after its save group closed).
inline engine::PerRunEvent<const PlayerAction&> OnActionExecuted;

class ActionTypes {
public:
    static ActionTypes& Instance();

    template <class A>
    bool Register(std::string_view name) {
        return Add(std::string(name), [] { return std::unique_ptr<PlayerAction>(new A()); });
    }
    // A fresh action of the name with its default fields, or null.
    std::unique_ptr<PlayerAction> Make(std::string_view name) const;
    std::vector<std::string> Names() const;
    const std::vector<std::string>& Clashes() const { return clashes_; }

private:
    struct Type {
        std::string name;
        std::unique_ptr<PlayerAction> (*make)();
    };
    bool Add(std::string name, std::unique_ptr<PlayerAction> (*make)());
    std::vector<Type> types_;
    std::vector<std::string> clashes_;
};

std::string Encode(const PlayerAction& action);
engine::Result<std::unique_ptr<PlayerAction>> Decode(std::string_view text);
// Decodes and Try-runs an action's text: the refusal text, or the decoding fault.
engine::Status RunEncoded(std::string_view text);

}  // namespace griya::state

#define GRIYA_ACTION_CAT2(a, b) a##b
#define GRIYA_ACTION_CAT(a, b) GRIYA_ACTION_CAT2(a, b)
// The registered name is the struct's kName, which must be its class name.
#define GRIYA_ACTION(Type)                                                                                           \
    static_assert(std::string_view(Type::kName) == std::string_view(#Type), #Type "::kName must be its class name"); \
    [[maybe_unused]] static const bool GRIYA_ACTION_CAT(griyaActionRegistered_, __LINE__) =                          \
        ::griya::state::ActionTypes::Instance().Register<Type>(Type::kName)
