/*
 * Makes the menu's showing and hiding callable from outside by forwarding to ShowMenu and
 * HideMenu.
 */
#include "state/menus/MenuTest.h"

#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(MenuTest);

void MenuTest::Show() {
    ShowMenu();
}

void MenuTest::Hide() {
    HideMenu();
}
