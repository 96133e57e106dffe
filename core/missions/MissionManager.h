#pragma once
// The mission tracker: the game's event bus and quest log in one. Every part of the game
// reports what happened as an event key (RegisterEvent); each current mission whose tag
// matches counts it, a mission completes when its count reaches the target and then brings
// in the missions that follow it. Completed missions stay current until claimed, which
// pays the reward through the AddMoney hook. State lives in the MissionData record.
//
// Event lists are process-wide (they outlive the gameplay scene): listeners that belong to
// scene objects pass their owner, or remove themselves when they go.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/missions/MissionData.h"
#include "core/missions/MissionInfo.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Transform.h"
#include "engine/base/PerRun.h"

namespace Solvane::UI {
class ParticleBurst;
}

namespace Solvane::Gameplay::Missions {

using Solvane::Data::MissionData;
using Solvane::Data::MissionDataInfo;

class MissionManager : public engine::Behaviour {
public:
    std::vector<const MissionInfo*> DefaultMissions;
    std::vector<std::shared_ptr<MissionDataInfo>> Missions;
    std::vector<const MissionInfo*> MissionRefereces;

    static inline engine::PerRunEvent<> OnMissionUpdated;
    static inline engine::PerRunEvent<const MissionInfo&> OnMissionCompleted;
    static inline engine::PerRunEvent<const MissionInfo&> OnMissionNew;
    static inline engine::PerRunEvent<const std::string&> OnEventRegistered;
    // Detection hook: listeners may raise the record's Progress (start-up installs the one
    // that reads the player's storage for "PlayerHas" and "PlayerHasTag" tags).
    static inline engine::PerRunEvent<MissionDataInfo&> OnDetectMissionProgress;
    static inline engine::PerRunEvent<const MissionInfo&> OnMissionUpdated2;
    // Pays a reward; empty until start-up sets it.
    static inline engine::PerRunHook<void(int32_t)> AddMoney;

    std::map<std::string, const MissionInfo*, std::less<>> References;
    float StartTime = 0.0f;
    MissionData* Data = nullptr;
    engine::Ref<Solvane::UI::ParticleBurst> burst;

    // Designer fields of a scene document: mission keys. When MissionRefereces is left empty
    // the tracker takes every definition under content/missions.
    std::vector<std::string> DefaultMissionKeys;

    template <class V>
    void Visit(V& v) {
        v("DefaultMissions", DefaultMissionKeys);
    }

    // Real seconds after the tracker's creation before mission toasts are shown.
    static constexpr float kQuietSeconds = 5.0f;

    void Awake() override;
    void Start() override;

    void RegisterEvent(const std::string& eventKey);
    void AddMission(const MissionInfo& definition, int32_t progress, std::vector<std::string> datas,
                    const std::vector<std::string>& ignoredNextKeys, bool notify);
    void RemoveMission(const MissionInfo& definition, bool notify);
    // Pays and removes a current mission; a mission that is not current, or whose key was
    // claimed already, is not paid again.
    void ClaimMission(const MissionInfo& definition, engine::Transform* claimButton);
    void CompleteMission(const MissionInfo& definition);
    void DetectNewMission(const MissionInfo& definition);
    void AutoDetectMissionProgress(MissionDataInfo& record);
    // The markers of the first current mission with that key (the stored list itself), or
    // an empty list that belongs to no mission.
    std::vector<std::string>& GetMissionData(std::string_view missionKey);
    void SaveMissionData(std::string_view missionKey, const std::string& text);
    void SaveMissionData(std::string_view missionKey, const std::string& text, bool single);
    const MissionInfo* GetInfo(std::string_view missionKey) const;
    // Throws std::out_of_range for a key without definition.
    bool IsMainMission(std::string_view missionKey) const;

    // The current mission with that key, or null.
    MissionDataInfo* FindCurrent(std::string_view missionKey);

    static bool TagMatches(std::string_view tag, std::string_view eventKey);
    // A mission toast's text: the string-table entry formatted with the localized title.
    static std::string ToastText(const char* entry, const MissionInfo& definition);

private:
    void onMissionCompleted(const MissionInfo& definition);
    void onMissionNew(const MissionInfo& definition, int32_t progress);
    void StoreMissions();
    void SyncRecord();
    void DetectNewMission(const MissionInfo& definition, std::set<const MissionInfo*>& visited);
    bool ToastsAllowed() const;
    void PushToast(const char* entry, const MissionInfo& definition, float duration, float delay, const char* sound);
    void FindBurst();
    void FlyMoney(engine::Transform* from);

    std::set<std::string, std::less<>> missingLogged_;

    std::vector<std::string> noData_;
    engine::ListenerId savedListener_ = 0;
};

}  // namespace Solvane::Gameplay::Missions
