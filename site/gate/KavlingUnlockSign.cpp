/*
 * Forwards an interaction with the sign to the assigned manager, or to the main one when none is
 * assigned.
 */
#include "site/gate/KavlingUnlockSign.h"

#include "engine/content/ComponentRegistry.h"
#include "site/kavling/KavlingManager.h"

GRIYA_COMPONENT(KavlingUnlockSign);

void KavlingUnlockSign::Interact() {
    ::KavlingManager* manager = KavlingManager ? KavlingManager.get() : ::KavlingManager::Main();
    if (manager) manager->UnlockKavling(KavlingBlock);
}
