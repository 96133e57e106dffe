/*
 * Lets the popup show unconditionally and leaves Init to a coroutine that first yields three
 * times.
 */
#include "store/menus/AdsPopupMenu.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(AdsPopupMenu);

void AdsPopupMenu::Start() {
    CanShow = [] { return true; };
    StartCoroutine(StartSteps());
}

engine::Routine AdsPopupMenu::StartSteps() {
    for (int i = 0; i < 3; ++i) co_yield nullptr;
    Init();
}
