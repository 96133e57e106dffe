/*
 * Repairs the stair once enough planks are registered. Interact registers the repair and raises
 * the two state events; Start raises them again on a later load, without sound or particles.
 */
#include "world/pickables/ApartTreasure_Stair.h"

#include "core/audio/AudioManager.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/GameEvent.h"
#include "world/pickables/ApartTreasure.h"
#include "world/pickables/ApartTreasure_Plank.h"

GRIYA_COMPONENT(ApartTreasure_Stair);

using Solvane::Data::GameEvent;

void ApartTreasure_Stair::Awake() { UnlockState.Bind(this, OnUnlockState, OnUnlockStateInverse); }

void ApartTreasure_Stair::Start() {
    if (GameEvent::HasEvent(kFixed)) {
        OnUnlockState.Invoke(true);
        OnUnlockStateInverse.Invoke(false);
    }
}

// HasEvent is asked first, so Get is reached only for a registered key. A value of 2 fails the
// test, 3 passes.
bool ApartTreasure_Stair::Interactable() const {
    return GameEvent::HasEvent(ApartTreasure_Plank::kAnyPlank) &&
           GameEvent::Get(ApartTreasure_Plank::kAnyPlank) >= kPlanksNeeded;
}

void ApartTreasure_Stair::Interact() {
    GameEvent::Register(kFixed);
    AudioManager::Play("Kost_Unlock");
    OnUnlockState.Invoke(true);
    OnUnlockStateInverse.Invoke(false);
    PlayParticles(FixFX.get());
}
