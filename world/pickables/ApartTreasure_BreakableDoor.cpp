/*
 * Counts rock hits on a door and breaks it at a threshold, registering the break under a key of
 * its own. Start restores the broken state through ToggleBreak alone, so no particles play and
 * nothing is registered again.
 */
#include "world/pickables/ApartTreasure_BreakableDoor.h"

#include "engine/content/ComponentRegistry.h"
#include "state/data/GameEvent.h"
#include "world/pickables/ApartTreasure.h"
#include "world/fx/ParticleEffect.h"

GRIYA_COMPONENT(ApartTreasure_BreakableDoor);

using Solvane::Data::GameEvent;

void ApartTreasure_BreakableDoor::Awake() { BrokenState.Bind(this, OnBreakStateChanged, OnBreakStateChangedInverse); }

void ApartTreasure_BreakableDoor::Start() {
    if (GameEvent::HasEvent(CounterKey())) ToggleBreak(true);
}

void ApartTreasure_BreakableDoor::IncrementBreak() {
    const int old = throwCount++;
    // Only the hit that crosses the threshold breaks the door: with 20, hit 20 has old 19 and
    // passes, hit 21 has old 20 and does not.
    if (throwCount >= ThrowCount && old < ThrowCount) Break();
}

void ApartTreasure_BreakableDoor::Break() {
    ToggleBreak(true);
    PlayParticles(BreakParticle.get());
    GameEvent::Register(CounterKey());
}

void ApartTreasure_BreakableDoor::ToggleBreak(bool Breaked) {
    OnBreakStateChanged.Invoke(Breaked);
    OnBreakStateChangedInverse.Invoke(!Breaked);
}
