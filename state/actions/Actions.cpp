/*
 * Checks and runs player actions, and turns them into text and back. Run and Try both query first
 * and pass an allowed action to the same execute step; they differ only in whether a refusal is
 * shown. Text goes through Decode, which gets a fresh action from the name registry and fills its
 * fields, and then through Try.
 */
#include "state/actions/Actions.h"

#include <algorithm>

#include "core/data/GameData.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"

namespace griya::state {

void ShowRefusal(const ActionQuery& query, const RunOptions& options) {
    using Solvane::UI::MenuManager;
    if (query.ok()) return;
    if (query.HasPopup()) {
        Solvane::UI::PopupDef popup = query.popup();
        // The follow-up is chained only onto a money refusal whose popup already has a confirm
        // step. It runs after that step, on a copy of the popup, so the query stays unchanged.
        if (options.afterTopUp && query.refusal() == Refusal::NotEnoughMoney && popup.onConfirm) {
            popup.onConfirm = [open = popup.onConfirm, after = options.afterTopUp] {
                open();
                after();
            };
        }
        MenuManager::Popup(popup);
        return;
    }
    switch (query.refusal()) {
        case Refusal::NotEnoughMoney: MenuManager::NotEnoughMoney(); return;
        case Refusal::NotEnoughDiamond: MenuManager::NotEnoughDiamond(); return;
        // The other refusals have no stock popup, so without one of their own they show nothing.
        default: return;
    }
}

namespace {
void ExecuteOnce(PlayerAction& action) {
    {
        // Money and every other record the action touches land together: both or neither.
        Solvane::Data::GameData::SaveGroup group;
        action.Execute();
    }
    // Raised outside the block, so listeners run once the save group has closed. If Execute
    // throws, this line is not reached.
    OnActionExecuted.Invoke(action);
}
}  // namespace

bool Run(PlayerAction& action, const RunOptions& options) {
    ActionQuery query = action.Query();
    if (!query) {
        ShowRefusal(query, options);
        return false;
    }
    ExecuteOnce(action);
    return true;
}

ActionQuery Try(PlayerAction& action) {
    ActionQuery query = action.Query();
    if (query) ExecuteOnce(action);
    return query;
}

ActionTypes& ActionTypes::Instance() {
    // Built on first use, because GRIYA_ACTION registers from static initialisers in other source
    // files, whose order is not fixed.
    static ActionTypes types;
    return types;
}

bool ActionTypes::Add(std::string name, std::unique_ptr<PlayerAction> (*make)()) {
    for (const auto& t : types_)
        if (t.name == name) {
            // The first registration stays in force; the later one is only noted here.
            clashes_.push_back("action \"" + name + "\" is registered twice");
            return false;
        }
    types_.push_back({std::move(name), make});
    return true;
}

std::unique_ptr<PlayerAction> ActionTypes::Make(std::string_view name) const {
    for (const auto& t : types_)
        if (t.name == name) return t.make();
    return nullptr;
}

std::vector<std::string> ActionTypes::Names() const {
    std::vector<std::string> names;
    for (const auto& t : types_) names.push_back(t.name);
    // Sorted so the result does not depend on registration order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Encode(const PlayerAction& action) {
    std::string text = action.Name();
    text += ' ';
    text += action.EncodeFields();
    return text;
}

engine::Result<std::unique_ptr<PlayerAction>> Decode(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // For "UpgradeRoom {"Room":2}" the gap is at 11: the name is the first 11 characters and the
    // fields start at 12. With no gap the whole text is the name and the fields stay an empty
    // object, which leaves the defaults.
    const size_t gap = text.find_first_of(" \t");
    const std::string_view name = text.substr(0, gap);
    std::string_view fields = gap == std::string_view::npos ? std::string_view() : text.substr(gap + 1);
    while (!fields.empty() && (fields.back() == ' ' || fields.back() == '\n' || fields.back() == '\r'))
        fields.remove_suffix(1);
    if (name.empty()) return engine::Status::Error("no action named");
    std::unique_ptr<PlayerAction> action = ActionTypes::Instance().Make(name);
    if (!action) return engine::Status::Error("no action \"" + std::string(name) + "\"");
    engine::data::Json json = engine::data::Json::object();
    if (!fields.empty()) {
        // The false turns parse exceptions off, so bad JSON comes back as a discarded value and is
        // reported as a Status.
        json = engine::data::Json::parse(fields, nullptr, false);
        if (json.is_discarded() || !json.is_object())
            return engine::Status::Error(std::string(name) + ": the fields are not a JSON object");
    }
    if (auto s = action->DecodeFields(json); !s) return s;
    return action;
}

engine::Status RunEncoded(std::string_view text) {
    auto action = Decode(text);
    if (!action) return action.status();
    ActionQuery query = Try(**action);
    // A refusal reads like "HireGuard: Uangmu tidak cukup", while a decoding fault is passed on as
    // it is.
    if (!query) return engine::Status::Error(std::string((*action)->Name()) + ": " + query.text());
    return {};
}

}  // namespace griya::state
