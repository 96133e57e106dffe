/*
 * Cleaning a piece tells the listeners first, lets the detached effect play on, withdraws the
 * interaction and destroys the object last.
 */
#include "market/kios/KiosTrash.h"

#include "engine/base/Frame.h"
#include "engine/content/ComponentRegistry.h"
#include "state/interaction/InteractionManager.h"

GRIYA_COMPONENT(KiosTrash);
GRIYA_COMPONENT(KiosModel);

void KiosTrash::Interact() {
    OnCleanedUp.Invoke(this);
    if (auto* fx = CleanFX.get()) {
        // The effect outlives the piece.
        fx->transform().SetParent(nullptr, true);
        fx->SetActive(true);
        // The detached effect has no parent to take it down, so it gets its own two-second end.
        engine::Destroy(fx, 2.0f);
    }
    if (auto* im = Wiskara::Interaction::InteractionManager::Main()) im->RemoveInteraction(this);
    engine::Destroy(&gameObject());
}
