/*
 * Recounts the mission manager's list on start and whenever a mission is added or completed. The
 * count is read afresh instead of being adjusted by the event, so a repeated event can't skew it.
 */
#include "state/hud/MissionBadge.h"

#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"

using Solvane::Gameplay::Missions::MissionInfo;
using Solvane::Gameplay::Missions::MissionManager;

GRIYA_COMPONENT(MissionBadge);

void MissionBadge::Start() {
    group_ = engine::Ref<engine::ui::CanvasGroup>(gameObject().GetComponent<engine::ui::CanvasGroup>());
    // Bound to the badge's life: the listeners go with it.
    MissionManager::OnMissionNew.Add(this, [this](const MissionInfo&) { RefreshBadge(); });
    MissionManager::OnMissionCompleted.Add(this, [this](const MissionInfo&) { RefreshBadge(); });
    // The events report later changes; this call shows the missions already there.
    RefreshBadge();
}

void MissionBadge::RefreshBadge() {
    // Without a manager the count is 0, which hides the badge.
    MissionManager* mission = Instance::Find<MissionManager>();
    const int count = mission ? static_cast<int>(mission->Missions.size()) : 0;
    if (CounterText) CounterText->SetText(std::to_string(count));
    if (group_) group_->alpha = count <= 0 ? 0.0f : 1.0f;
}
