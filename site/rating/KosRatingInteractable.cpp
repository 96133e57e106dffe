/*
 * Opens the assigned rating menu, or one found through Instance when none is assigned; without
 * either, interacting does nothing.
 */
#include "site/rating/KosRatingInteractable.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "site/rating/KosRatingMenu.h"

GRIYA_COMPONENT(KosRatingInteractable);

void KosRatingInteractable::Interact() {
    KosRatingMenu* menu = ratingMenu ? ratingMenu.get() : Instance::Find<KosRatingMenu>();
    if (menu) menu->Show([] {});
}
