#include "site/menus/SitePopups.h"

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "state/menus/IStoreMenu.h"

namespace griya::site {

void OpenMoneyTopUp() {
    if (IStoreMenu* store = Instance::Find<IStoreMenu>()) store->Show(kMoneyPanel);
}

void ListWithMenuManager(Solvane::UI::MenuController* menu) {
    auto* mm = Solvane::UI::MenuManager::Main();
    if (!mm || !menu) return;
    for (const auto& m : mm->Menus)
        if (m.get() == menu) return;
    mm->Menus.emplace_back(menu);
}

void NotEnoughMoneyPopup(const std::string& title, const std::string& text, std::function<void()> afterTopUp) {
    Solvane::UI::MenuManager::Popup(Solvane::UI::PopupMenuType::TextButton, title, text, "", "Topup Yuk", "Batal",
                                    [afterTopUp] {
                                        OpenMoneyTopUp();
                                        if (afterTopUp) afterTopUp();
                                    },
                                    [] {});
}

}  // namespace griya::site
