/*
 * Keeps a menu's panel, its Active flag and the menu manager in step when it opens, closes or has
 * its background clicked.
 */
#include "core/ui/MenuController.h"

#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"

namespace Solvane::UI {

GRIYA_COMPONENT(MenuController);

void MenuController::OnBackgroundClosed(Menu&) {
    if (!Active) return;
    HideMenu();
}

void MenuController::ShowMenu(engine::GameObject* panel, MenuManager* manager) {
    if (panel) panel->SetActive(true);
    // Set before the manager is told, because OnMenuShowed does not record a menu whose Active is
    // false.
    Active = true;
    if (!manager) manager = MenuManager::Main();
    if (manager) manager->OnMenuShowed(this);
}

void MenuController::HideMenu(engine::GameObject* panel, MenuManager* manager) {
    if (panel) panel->SetActive(false);
    Active = false;
    if (!manager) manager = MenuManager::Main();
    if (manager) manager->OnMenuClosed(this);
}

}  // namespace Solvane::UI
