/*
 * Gathers the condition terms of the characters into one watch list and remembers which of them
 * the mission tracker has reported. Names wait in the static targetEvents until the filed copy
 * moves them over, first in Awake and again in Start. Reports are then matched against that list
 * by whole key.
 */
#include "story/family/MissionEventListener.h"

#include <algorithm>

#include "core/missions/MissionManager.h"
#include "engine/content/ComponentRegistry.h"
#include "state/session/SurvivingService.h"

GRIYA_COMPONENT(MissionEventListener);

using Solvane::Gameplay::Missions::MissionManager;

MissionEventListener* MissionEventListener::Main() { return Instance::Find<MissionEventListener>(); }

void MissionEventListener::Awake() {
    if (!griya::state::KeepFirstCopy(this)) return;
    filed_ = true;
    TakePending();
    engine::Ref<MissionEventListener> self(this);
    listener_ = MissionManager::OnEventRegistered.Add(this, [self](const std::string& key) {
        if (auto* l = self.get()) l->OnEventRegistered(key);
    });
}

void MissionEventListener::Start() {
    // Picks up names handed over since Awake, by characters that woke after this listener.
    if (filed_) TakePending();
}

void MissionEventListener::OnDestroy() {
    // A copy turned away in Awake never subscribed, so it has nothing to remove.
    if (filed_) MissionManager::OnEventRegistered.Remove(listener_);
}

void MissionEventListener::TakePending() {
    for (const auto& name : *targetEvents)
        if (std::find(detectableEvents.begin(), detectableEvents.end(), name) == detectableEvents.end())
            detectableEvents.push_back(name);
    targetEvents->clear();
}

void MissionEventListener::OnEventRegistered(const std::string& key) {
    if (std::find(detectableEvents.begin(), detectableEvents.end(), key) == detectableEvents.end()) return;
    if (std::find(DetectedEvents.begin(), DetectedEvents.end(), key) != DetectedEvents.end()) return;
    DetectedEvents.push_back(key);
}
