/*
 * Runs an interaction in a fixed order: withdraw the offer, raise OnInteract, then change the
 * scene if a map is named.
 */
#include "state/interaction/InteractDoSomething.h"

#include "engine/content/ComponentRegistry.h"
#include "state/interaction/InteractionManager.h"
#include "state/session/TransitionUI.h"

namespace Wiskara::Interaction {

GRIYA_COMPONENT(InteractDoSomething);

void InteractDoSomething::Interact() {
    if (auto* manager = InteractionManager::Main()) manager->RemoveInteraction(this);
    OnInteract.Invoke();
    if (!MapName.empty()) LoadMap(MapName);
}

void InteractDoSomething::LoadMap(const std::string& Map) { TransitionUI::LoadMap(Map); }

void InteractDoSomething::OnDestroy() {
    // Skipped when nothing is offered, as a refresh calls OnInteractStart on the offer it shows.
    // Erasing directly, not through RemoveInteraction, leaves out OnInteractEnd on the object
    // being destroyed.
    if (auto* manager = InteractionManager::Main(); manager && manager->IsOffered(this)) {
        std::erase_if(manager->Interactions, [this](const InteractionManager::Offer& o) { return o.object.get() == this; });
        manager->UpdateInteractionButton(nullptr);
    }
}

}  // namespace Wiskara::Interaction
