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

void NotEnoughMoneyPopup(const std::string& title, const std::string& text, std::function<void()> afterTopUp) {
    Solvane::UI::PopupDef popup = griya::state::TopUpPopup(title, text);
    if (afterTopUp)
        popup.onConfirm = [afterTopUp] {
            OpenMoneyTopUp();
            afterTopUp();
        };
    Solvane::UI::MenuManager::Popup(popup);
}

}  // namespace griya::site
