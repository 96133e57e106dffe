#include "core/ui/MenuController.h"

#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"

namespace Solvane::UI {

GRIYA_COMPONENT(MenuController);

void MenuController::OnBackgroundClosed(Menu&) {
    if (!Active) return;
    Active = false;
    if (auto* manager = MenuManager::Main()) manager->OnMenuClosed(this);
}

}  // namespace Solvane::UI
