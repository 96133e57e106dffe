#include "state/menus/MenuTest.h"

#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(MenuTest);

void MenuTest::Show() {
    Active = true;
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuShowed(this);
}

void MenuTest::Hide() {
    Active = false;
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuClosed(this);
}
