/*
 * Takes a plank once. Interact registers the plank's own key, which Start checks to remove it on
 * later loads, and the shared key that the stair reads.
 */
#include "world/pickables/ApartTreasure_Plank.h"

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/GameEvent.h"
#include "state/interaction/InteractionManager.h"

GRIYA_COMPONENT(ApartTreasure_Plank);

using Solvane::Data::GameEvent;

void ApartTreasure_Plank::Start() {
    if (GameEvent::HasEvent(CounterKey())) engine::Destroy(&gameObject());
}

void ApartTreasure_Plank::Interact() {
    // Keeps a repeated call from registering the shared key twice for one plank.
    if (taken_) return;
    taken_ = true;
    GameEvent::Register(CounterKey());
    GameEvent::Register(kAnyPlank);
    if (auto* im = Wiskara::Interaction::InteractionManager::Main()) im->RemoveInteraction(this);
    engine::Destroy(&gameObject());
}
