/*
 * Lets the player open a room's menu, but only for an unlocked room and while the plot manager
 * allows room menus; Interact itself repeats neither of those two checks.
 */
#include "site/kost/KamarKostInteractable.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KamarKost.h"
#include "site/menus/KostMenu.h"

GRIYA_COMPONENT(KamarKostInteractable);

bool KamarKostInteractable::Interactable() const {
    KavlingManager* manager = KavlingManager::Main();
    return manager && manager->CanOpenKostMenu && Kost && Kost->Unlocked;
}

void KamarKostInteractable::Interact() {
    if (!Kost || !Instance::Has<KostMenu>()) return;
    if (KostMenu* menu = Instance::Get<KostMenu>()) menu->Show(Kost.get());
}
