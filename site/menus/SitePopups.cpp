/*
 * Opens the store's money panel and registers menus with the menu manager. Registration compares
 * pointers, so repeating it adds no duplicate; without a manager or menu it does nothing.
 */
#include "site/menus/SitePopups.h"

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "state/menus/IStoreMenu.h"
#include "state/menus/TopUpPopup.h"

namespace griya::site {

void OpenMoneyTopUp() { griya::state::OpenStorePanel(IStoreMenu::kMoneyPanel); }

void ListWithMenuManager(Solvane::UI::MenuController* menu) {
    auto* mm = Solvane::UI::MenuManager::Main();
    if (!mm || !menu) return;
    for (const auto& m : mm->Menus)
        if (m.get() == menu) return;
    mm->Menus.emplace_back(menu);
}

}  // namespace griya::site
