#pragma once
// The one "not enough" popup of a paid action: the action's own title and text, "Topup Yuk"
// opening the store on the panel of the missing currency, and "Batal". A refusal of a paid
// action carries it (ActionQuery::Refuse) and Run shows it.
#include <string>

#include "core/ui/PopupDef.h"
#include "state/menus/IStoreMenu.h"

namespace griya::state {

Solvane::UI::PopupDef TopUpPopup(std::string title, std::string text, int storePanel = IStoreMenu::kMoneyPanel);
// Opens the store's menu on a panel, when the scene has one.
void OpenStorePanel(int storePanel);

}  // namespace griya::state
