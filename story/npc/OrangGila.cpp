/*
 * Picks between a mission's behaviour and the default talk, and compares day numbers to tell that
 * talk whether the event may run.
 */
#include "story/npc/OrangGila.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/OtherData.h"
#include "world/clock/DayNightSystem.h"

GRIYA_COMPONENT(OrangGila);

namespace {
int Today() {
    DayNightSystem* clock = DayNightSystem::Main();
    return clock ? clock->CurrentDay : 0;
}
}  // namespace

void OrangGila::Interact() {
    if (OnInteract) {
        auto behaviour = OnInteract;
        behaviour();
        return;
    }
    auto* other = Instance::Find<Solvane::Data::OtherData>();
    // With a last event on day 3, day 4 gives 1 (no) and day 5 gives 2 (yes). Without the record
    // the answer is no.
    const bool can = other && CanDoEvent(Today(), other->LastBabiNgepetDay);
    ShowDefaultDialogue({{"CanDoEvent", can}});
}

void OrangGila::DoEventIncrement() {
    // Written with the record's next save, as the clock's own day is.
    if (auto* other = Instance::Find<Solvane::Data::OtherData>()) other->LastBabiNgepetDay = Today();
}
