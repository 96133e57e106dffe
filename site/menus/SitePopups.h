#pragma once
// What the site's menus share: opening the store's money panel and listing a menu with the
// scene's menu manager.
#include <functional>
#include <string>

#include "core/ui/MenuController.h"

namespace griya::site {

constexpr int kMoneyPanel = 3;

void OpenMoneyTopUp();
// Adds a menu to the scene menu manager's list (once), so that while it is shown the manager
// counts a menu as shown. The site's menus come in their own prefabs and list themselves.
void ListWithMenuManager(Solvane::UI::MenuController* menu);

}  // namespace griya::site
