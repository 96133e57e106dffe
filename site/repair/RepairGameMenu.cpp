/*
 * Opens and closes a repair game's panel, keeping Active, the Menu object and the menu manager in
 * step, and sends both the close button and a background click to the derived game's
 * CloseMiniGame.
 */
#include "site/repair/RepairGameMenu.h"

#include "core/ui/MenuManager.h"

void RepairGameMenu::Start() {
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { CloseMiniGame(); });
}

void RepairGameMenu::OnBackgroundClosed(Solvane::UI::Menu&) { CloseMiniGame(); }

void RepairGameMenu::Show(std::function<void()> closed) {
    Active = true;
    if (Menu) Menu->SetActive(true);
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuShowed(this);
    OnClosed = std::move(closed);
}

void RepairGameMenu::Close() {
    Active = false;
    if (Menu) Menu->SetActive(false);
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuClosed(this);
    if (auto closed = std::move(OnClosed)) {
        // A moved-from std::function has unspecified content, so it is emptied before the
        // callback, which may call Show again.
        OnClosed = nullptr;
        closed();
    }
}
