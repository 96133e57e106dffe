#pragma once
// The market menus' popups, described as PopupDefs and shown through MenuManager::Popup: the
// "Oke" information popup and the shortfall popup whose "Top-Up Yuk!" opens the store on a
// panel. The market's own event counter sits beside them.
#include <string>

#include "core/ui/PopupDef.h"
#include "state/menus/IStoreMenu.h"

namespace griya::market {

// A TextButton popup with the two buttons named (no action set: the button is hidden).
Solvane::UI::PopupDef AskPopup(std::string title, std::string text, std::string confirmText,
                               std::string cancelText = "Batal");
// "Oke" only closes.
Solvane::UI::PopupDef InfoPopup(std::string title, std::string text);
// A shortfall that offers the store on one of its panels ("Top-Up Yuk!", "Batal").
Solvane::UI::PopupDef TopUpPopup(std::string title, std::string text, int storePanel = IStoreMenu::kMoneyPanel);

// Counts an event and reports it to the mission tracker, when there is one.
void CountEvent(const std::string& key);

}  // namespace griya::market
