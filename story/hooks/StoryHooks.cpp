/*
 * Registers the timer service and the save repair, which Update runs once after summing frame
 * times up to the delay.
 */
#include <algorithm>

#include "core/core/Instance.h"
#include "core/missions/MissionData.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "state/storage/Inventory.h"
#include "story/hooks/BugHandler.h"
#include "story/hooks/ScheduleInit.h"

GRIYA_COMPONENT(ScheduleInit);
GRIYA_COMPONENT(BugHandler);

void BugHandler::Start() {
    waited_ = 0.0f;
    done_ = false;
}

void BugHandler::Update() {
    if (done_) return;
    waited_ += engine::Time::deltaTime;
    if (waited_ < kDelaySeconds) return;
    // Set before the call, so Repair gets one try per Start, even when it finds no mission data or
    // storage.
    done_ = true;
    Repair();
}

void BugHandler::Repair() {
    auto* missions = Instance::Find<Solvane::Data::MissionData>();
    Inventory* storage = Inventory::Main();
    if (!missions || !storage || BoxDededuriItem.empty()) return;
    const auto& claimed = missions->ClaimedMissions;
    if (std::find(claimed.begin(), claimed.end(), BoxDededuriMission) == claimed.end()) return;
    // The whole held count is taken in one go: with 3 held, 3 are taken.
    const int held = storage->GetItemCountID(BoxDededuriItem);
    if (held > 0) Inventory::Take(BoxDededuriItem, held);
}
