#pragma once
// One popup of the market's menus, described whole before it is shown: kind, texts, icon and
// the two button actions (a button shows only when its action is set). Show hands it to the
// scene's popup service and keeps the last few shown, so a headless run can read what the
// player saw and press its buttons.
#include <functional>
#include <string>
#include <vector>

#include "core/ui/PopupMenuType.h"

namespace griya::market {

struct MarketPopup {
    Solvane::UI::PopupMenuType Kind = Solvane::UI::PopupMenuType::TextButton;
    std::string Title;
    std::string Text;
    std::string Icon;
    std::string ConfirmText = "OK";
    std::string CancelText = "Cancel";
    std::function<void()> OnConfirm;
    std::function<void()> OnCancel;

    void Show() const;

    // The popups shown since the last Clear, oldest first (at most 32 are kept).
    static std::vector<MarketPopup>& Shown();
    static const MarketPopup* Last();
    static void ClearShown() { Shown().clear(); }

    // "Oke" only closes.
    static MarketPopup Info(std::string title, std::string text);
    // A shortfall that offers the store on one of its panels.
    static MarketPopup TopUp(std::string title, std::string text, int storePanel);
};

// Counts an event and reports it to the mission tracker, when there is one.
void CountEvent(const std::string& key);

}  // namespace griya::market
