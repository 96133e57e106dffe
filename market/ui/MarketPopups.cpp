/*
 * Builds PopupDefs for the caller to adjust and show; nothing is displayed here. InfoPopup starts
 * from AskPopup and adds an action, while TopUpPopup relabels the shared shortfall popup.
 */
#include "market/ui/MarketPopups.h"

#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "state/data/GameEvent.h"
#include "state/menus/TopUpPopup.h"

namespace griya::market {

Solvane::UI::PopupDef AskPopup(std::string title, std::string text, std::string confirmText, std::string cancelText) {
    Solvane::UI::PopupDef p;
    p.type = Solvane::UI::PopupMenuType::TextButton;
    p.title = std::move(title);
    p.text = std::move(text);
    p.confirmText = std::move(confirmText);
    p.cancelText = std::move(cancelText);
    return p;
}

Solvane::UI::PopupDef InfoPopup(std::string title, std::string text) {
    // The "Cancel" text is never seen, because onCancel stays unset and a button without an action
    // is hidden.
    Solvane::UI::PopupDef p = AskPopup(std::move(title), std::move(text), "Oke", "Cancel");
    // An empty action is enough to make the button show.
    p.onConfirm = [] {};
    return p;
}

Solvane::UI::PopupDef TopUpPopup(std::string title, std::string text, int storePanel) {
    // The game's one shortfall popup, with the market's name for its store button.
    Solvane::UI::PopupDef p = griya::state::TopUpPopup(std::move(title), std::move(text), storePanel);
    p.confirmText = "Top-Up Yuk!";
    return p;
}

void CountEvent(const std::string& key) {
    Solvane::Data::GameEvent::Register(key);
    using Solvane::Gameplay::Missions::MissionManager;
    // The event is registered above in either case; only the mission report depends on a manager
    // being present.
    if (Instance::Has<MissionManager>())
        if (auto* m = Instance::Get<MissionManager>()) m->RegisterEvent(key);
}

}  // namespace griya::market
