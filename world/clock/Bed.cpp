/*
 * Runs a sleep as a chain: Interact picks the wake-up period from the clock, holds the clock and
 * starts the Sleep routine, which calls WakeUp after two steps and gives the player back one step
 * later. Clock and player are looked up on first use and kept. The hold taken in Interact is
 * released in WakeUp, so the two must stay paired.
 */
#include "world/clock/Bed.h"

#include "engine/content/ComponentRegistry.h"
#include "state/interaction/InteractionManager.h"
#include "world/clock/DayNightSystem.h"
#include "world/player/PlayerController.h"
#include "world/skins/PlayerDoll.h"

GRIYA_COMPONENT(Bed);

// Skips one period by day, so Morning gives AfterNoon and Noon gives Night; AfterNoon and Night
// both end in Morning.
TimeOfDay Bed::TargetFor(TimeOfDay current) {
    switch (current) {
        case TimeOfDay::Morning: return TimeOfDay::AfterNoon;
        case TimeOfDay::Noon: return TimeOfDay::Night;
        case TimeOfDay::AfterNoon: return TimeOfDay::Morning;
        case TimeOfDay::Night: return TimeOfDay::Morning;
    }
    return TimeOfDay::Morning;
}

TimeOfDay Bed::PeriodBefore(TimeOfDay target) {
    switch (target) {
        case TimeOfDay::Morning: return TimeOfDay::Night;
        case TimeOfDay::Noon: return TimeOfDay::Morning;
        case TimeOfDay::AfterNoon: return TimeOfDay::Noon;
        case TimeOfDay::Night: return TimeOfDay::AfterNoon;
    }
    return TimeOfDay::Night;
}

void Bed::Interact() {
    if (Sleeping) return;
    if (auto* im = Wiskara::Interaction::InteractionManager::Main()) im->RemoveInteraction(this);
    if (!DNS) DNS = DayNightSystem::Main();
    if (!Player) Player = PlayerController::Main();
    if (!DNS) return;
    TargetTime = TargetFor(DNS->CurrentTime);
    if (Camera) Camera->SetActive(true);
    if (Player) Player->Rig()->SetActive(false);
    Sleeping = true;
    DNS->HoldForSleep(true);
    if (Doll) {
        Doll->gameObject().SetActive(true);
        if (Player) Doll->Player = Player;
        Doll->Sync();
    }
    if (Menu) Menu->SetActive(true);
    StartCoroutine(Sleep());
}

engine::Routine Bed::Sleep() {
    co_yield engine::WaitForSeconds{kStepSeconds};
    if (SleepFX) SleepFX->Play();
    co_yield engine::WaitForSeconds{kStepSeconds};
    WakeUp();
    co_yield engine::WaitForSeconds{kStepSeconds};
    if (Doll) {
        Doll->SyncOut();
        Doll->gameObject().SetActive(false);
    }
    if (Camera) Camera->SetActive(false);
    if (Player) {
        Player->Rig()->SetActive(true);
        if (PlayerSpawnPoint) Player->Respawn(*PlayerSpawnPoint);
    }
    if (Menu) Menu->SetActive(false);
}

void Bed::WakeUp() {
    // Hour and period must disagree here: for a Morning target the hour becomes 5.3 by default but
    // the period Night, and the clock's next Update sees the mismatch and blends.
    if (DNS) {
        DNS->CurrentHour = DNS->StartOf(TargetTime);
        DNS->CurrentTime = PeriodBefore(TargetTime);
    }
    Sleeping = false;
    if (Anim) Anim->SetTrigger("WakeUp");
    if (SleepFX) SleepFX->Stop();
    if (DNS) {
        DNS->HoldForSleep(false);
        DNS->AdvanceDay(true);
    }
}
