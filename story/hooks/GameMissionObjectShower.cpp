/*
 * Re-evaluates the show entries when the tracker announces a new, completed or updated mission.
 * Awake hangs one shared check on three static events, and OnDestroy takes it off by the ids
 * stored in the same order. CheckMission compares the tracker's current records with each affected
 * entry's state and raises its binding.
 */
#include "story/hooks/GameMissionObjectShower.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "engine/content/ComponentRegistry.h"

namespace Solvane::Gameplay::Missions {

GRIYA_COMPONENT(GameMissionObjectShower);

void GameMissionObjectShower::Awake() {
    engine::Ref<GameMissionObjectShower> self(this);
    auto check = [self](const MissionInfo& m) {
        if (auto* s = self.get()) s->CheckMission(m);
    };
    listeners_[0] = MissionManager::OnMissionNew.Add(this, check);
    listeners_[1] = MissionManager::OnMissionCompleted.Add(this, check);
    listeners_[2] = MissionManager::OnMissionUpdated2.Add(this, check);
}

void GameMissionObjectShower::OnDestroy() {
    MissionManager::OnMissionNew.Remove(listeners_[0]);
    MissionManager::OnMissionCompleted.Remove(listeners_[1]);
    MissionManager::OnMissionUpdated2.Remove(listeners_[2]);
}

void GameMissionObjectShower::CheckMission(const MissionInfo& mission) {
    auto* tracker = Instance::Find<MissionManager>();
    if (!tracker) return;
    for (auto& entry : ShowInfos) {
        const auto& keys = entry.Missions;
        if (std::find(keys.begin(), keys.end(), mission.Key) == keys.end()) continue;
        // All missions of the entry count here, not just the announced one: with one at 3 of 3 and
        // another at 1 of 3 the entry is still active.
        bool active = false;
        for (const auto& record : tracker->Missions) {
            const MissionInfo* info = tracker->GetInfo(record->MissionKey);
            if (info && record->Progress < info->TargetEventCount &&
                std::find(keys.begin(), keys.end(), record->MissionKey) != keys.end())
                active = true;
        }
        if (active == entry.IsActive) continue;
        // A kept entry has active false but IsActive true, so further announcements of its
        // missions also get past the comparison above and raise OnActive again; the binding must
        // bear repeats. Once the announced mission is no longer current, OnInactive follows.
        const bool keep = entry.KeepUntillMissionClaimed && tracker->FindCurrent(mission.Key) != nullptr;
        entry.IsActive = active || keep;
        if (entry.IsActive) entry.OnActive.Invoke("GameMissionObjectShower " + mission.Key);
        else entry.OnInactive.Invoke("GameMissionObjectShower " + mission.Key);
    }
}

}  // namespace Solvane::Gameplay::Missions
