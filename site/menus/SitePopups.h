#pragma once
// The popups the site's paid actions share: the failed-payment popup whose "Topup Yuk" opens
// the store on its money panel (then runs `afterTopUp`, which closes the asking menu).
#include <functional>
#include <string>

#include "core/ui/MenuController.h"

namespace griya::site {

constexpr int kMoneyPanel = 3;

void OpenMoneyTopUp();
// Adds a menu to the scene menu manager's list (once), so that while it is shown the manager
// counts a menu as shown. The site's menus come in their own prefabs and list themselves.
void ListWithMenuManager(Solvane::UI::MenuController* menu);
void NotEnoughMoneyPopup(const std::string& title, const std::string& text, std::function<void()> afterTopUp = {});

}  // namespace griya::site
