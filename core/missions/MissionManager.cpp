/*
 * Tracks the player's current missions from saved record to claimed reward. Awake indexes the
 * definitions by key and Start rebuilds the current list from MissionData, so Awake has to run
 * first. After that RegisterEvent raises progress, completion brings in followers through
 * AddMission, and ClaimMission pays and retires a mission. The live state is the Missions list;
 * SyncRecord copies it over the record's CurrentMissions, so changes made only in the record are
 * lost at the next sync. Listeners run in the middle of these steps and may change the list
 * themselves.
 */
#include "core/missions/MissionManager.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "core/missions/MissionTag.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "engine/locale/Localization.h"

namespace Solvane::Gameplay::Missions {
namespace {

bool Holds(const std::vector<std::string>& list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

bool MissionManager::TagMatches(std::string_view tag, std::string_view eventKey) {
    return MissionTag::Matches(tag, eventKey);
}

GRIYA_COMPONENT(MissionManager);

void MissionManager::Awake() {
    if (MissionRefereces.empty()) {
        // A tracker made from a scene document: the shipped definitions, by key.
        static MissionCatalog shipped;
        // Function statics keep one catalog for the whole process, so the definition pointers held
        // by this tracker and any later one stay valid after a scene goes.
        static bool loaded = false;
        if (!loaded) {
            shipped.LoadDirectory(engine::content::ContentRoot().string());
            loaded = true;
        }
        MissionRefereces = shipped.All();
        for (const auto& key : DefaultMissionKeys) {
            if (const MissionInfo* m = shipped.Get(key))
                DefaultMissions.push_back(m);
            else
                engine::Log::Error("Default mission " + key + " is not defined");
        }
    }
    // ToastsAllowed measures its quiet period from here.
    StartTime = static_cast<float>(engine::Time::realtimeSinceStartup);
    References.clear();
    for (const MissionInfo* m : MissionRefereces)
        if (m) References[m->Key] = m;  // a later definition with the same key replaces an earlier one
    Instance::Set<MissionManager>(this);
}

void MissionManager::Start() {
    burst = nullptr;
    FindBurst();
    Data = Instance::Get<MissionData>();
    if (!Data) throw std::logic_error("MissionManager: the registered MissionData is not a MissionData");
    // RegisterEvent raises Progress without storing it, so the record can lag behind Missions;
    // this callback brings it up to date when the record reports a save.
    savedListener_ = Data->OnDataSaved([this] { SyncRecord(); }, this);

    // The saved list is replaced by the first addition below, so work from a copy.
    const std::vector<MissionDataInfo> saved = Data->CurrentMissions;
    // Restoring a mission that is already complete would add its followers at progress 0. A
    // follower with its own saved entry, say at progress 3, would then be found as current when
    // its turn came and the 3 would be dropped, so saved keys are held back here.
    std::vector<std::string> ignored;
    for (const auto& m : saved) ignored.push_back(m.MissionKey);
    for (const auto& m : saved) {
        const MissionInfo* info = GetInfo(m.MissionKey);
        if (!info) {
            engine::Log::Error("Found Invalid Mission Key : " + m.MissionKey);
            continue;
        }
        AddMission(*info, m.Progress, m.Datas, ignored, true);
    }
    // Defaults that were claimed or restored above are not added twice; AddMission checks for
    // both.
    for (const MissionInfo* m : DefaultMissions)
        if (m) AddMission(*m, 0, {}, {}, true);
    // For a default that was claimed, this walks on to the followers, so a mission placed behind
    // an already claimed one still reaches the player.
    for (const MissionInfo* m : DefaultMissions)
        if (m) DetectNewMission(*m);
}

MissionDataInfo* MissionManager::FindCurrent(std::string_view missionKey) {
    for (auto& m : Missions)
        if (m->MissionKey == missionKey) return m.get();
    return nullptr;
}

void MissionManager::RegisterEvent(const std::string& eventKey) {
    bool changed = false;
    // Missions is read afresh at every step: next missions appended by a completion in this
    // walk are visited later in it and can be advanced by the same event.
    for (size_t i = 0; i < Missions.size(); ++i) {
        // The shared pointer keeps the record alive if a listener removes the mission or the list
        // reallocates during this step.
        std::shared_ptr<MissionDataInfo> entry = Missions[i];
        const MissionInfo* info = GetInfo(entry->MissionKey);
        if (!info) {
            // A designer-data fault must not stop the bus for the other missions.
            if (missingLogged_.insert(entry->MissionKey).second)
                engine::Log::Error("Mission without definition skipped: " + entry->MissionKey);
            continue;
        }
        // An empty tag would match every event key, so such missions are left out and advance by
        // detection or CompleteMission instead.
        if (info->EventTags.empty() || entry->Progress >= info->TargetEventCount) continue;
        if (!TagMatches(entry->Tag, eventKey)) continue;
        entry->Progress += 1;
        changed = true;
        // Progress was below the target and rose by one, so equality holds once per mission: with
        // a target of 3, the step from 2 to 3 completes it and later events are skipped above.
        if (entry->Progress == info->TargetEventCount) {
            onMissionCompleted(*info);
            for (const MissionInfo* next : info->NextMissions)
                if (next) AddMission(*next, 0, {}, {}, false);
        }
    }
    // One update covers the whole walk, which is why followers are added above without notifying.
    if (changed) OnMissionUpdated.Invoke();
    // Raised for every event key, whether or not a mission counted it.
    OnEventRegistered.Invoke(eventKey);
}

// Adds a mission unless its key is claimed or already current. It can recurse: if detection shows
// the mission is already complete, its followers are added first and so stand before it in
// Missions. ignoredNextKeys applies to the direct followers only, as the recursive calls pass an
// empty list.
void MissionManager::AddMission(const MissionInfo& definition, int32_t progress, std::vector<std::string> datas,
                                const std::vector<std::string>& ignoredNextKeys, bool notify) {
    if (!Data) return;
    if (Holds(Data->ClaimedMissions, definition.Key)) return;
    // The existing record wins: its progress and markers are kept and the ones passed in are
    // dropped.
    if (FindCurrent(definition.Key)) {
        if (notify) {
            OnMissionUpdated.Invoke();
            OnMissionUpdated2.Invoke(definition);
        }
        StoreMissions();
        return;
    }
    auto record = std::make_shared<MissionDataInfo>();
    record->Progress = progress;
    record->MissionKey = definition.Key;
    record->Tag = definition.EventTags;
    record->Datas = std::move(datas);
    if (definition.DetectOlderEvents) {
        // Listeners of the detection event may raise Progress on the record before it joins the
        // list. Saved progress that already meets the target also passes the test below, so a
        // restored mission can announce its completion again.
        AutoDetectMissionProgress(*record);
        if (record->Progress >= definition.TargetEventCount) {
            onMissionCompleted(definition);
            for (const MissionInfo* next : definition.NextMissions)
                if (next && !Holds(ignoredNextKeys, next->Key)) AddMission(*next, 0, {}, {}, true);
        }
    }
    Missions.push_back(record);
    onMissionNew(definition, progress);
    if (notify) {
        OnMissionUpdated.Invoke();
        OnMissionUpdated2.Invoke(definition);
    }
    StoreMissions();
}

// Drops the mission from the live list only; the save record follows at the next sync, so a caller
// that needs it written must store afterwards.
void MissionManager::RemoveMission(const MissionInfo& definition, bool notify) {
    std::vector<std::shared_ptr<MissionDataInfo>> kept;
    for (auto& m : Missions)
        if (m->MissionKey != definition.Key) kept.push_back(m);
    Missions = std::move(kept);
    if (notify) {
        OnMissionUpdated.Invoke();
        OnMissionUpdated2.Invoke(definition);
    }
}

void MissionManager::ClaimMission(const MissionInfo& definition, engine::Transform* claimButton) {
    if (!Data) return;
    // A second claim (a double press, or a menu row left on screen) must not pay again.
    if (Holds(Data->ClaimedMissions, definition.Key) || !FindCurrent(definition.Key)) return;
    if (AddMoney) AddMoney(definition.MoneyReward);
    FlyMoney(claimButton);
    // Removal comes before the events so that listeners no longer find the mission current, and it
    // stays silent because the updates are raised below.
    RemoveMission(definition, false);
    onMissionCompleted(definition);
    OnMissionUpdated.Invoke();
    OnMissionUpdated2.Invoke(definition);
    // Listeners have run since the first check, so the key is looked up again to keep the claimed
    // list free of duplicates.
    if (!Holds(Data->ClaimedMissions, definition.Key)) Data->ClaimedMissions.push_back(definition.Key);
    StoreMissions();
}

void MissionManager::CompleteMission(const MissionInfo& definition) {
    MissionDataInfo* entry = FindCurrent(definition.Key);
    if (!entry) return;
    // The old count tells whether the target was already met; if so, completion is not announced
    // again and followers are not added again.
    int32_t before = entry->Progress;
    entry->Progress = definition.TargetEventCount;
    if (before >= definition.TargetEventCount) return;
    onMissionCompleted(definition);
    for (const MissionInfo* next : definition.NextMissions)
        if (next) AddMission(*next, 0, {}, {}, false);
}

void MissionManager::DetectNewMission(const MissionInfo& definition) {
    std::set<const MissionInfo*> visited;
    DetectNewMission(definition, visited);
}

// Walks through claimed missions and adds the first unclaimed one on each branch. With A and B
// claimed and A leading to B and B to C, a call for A adds C.
void MissionManager::DetectNewMission(const MissionInfo& definition, std::set<const MissionInfo*>& visited) {
    if (!Data || !visited.insert(&definition).second) return;  // a chain that loops back ends here
    if (!Holds(Data->ClaimedMissions, definition.Key)) {
        AddMission(definition, 0, {}, {}, true);
        return;
    }
    for (const MissionInfo* next : definition.NextMissions)
        if (next) DetectNewMission(*next, visited);
}

void MissionManager::AutoDetectMissionProgress(MissionDataInfo& record) {
    const MissionInfo* info = GetInfo(record.MissionKey);
    if (!info) {
        engine::Log::Error("Mission without definition skipped: " + record.MissionKey);
        return;
    }
    // A record already at its target is not offered to the detection listeners.
    if (record.Progress < info->TargetEventCount) OnDetectMissionProgress.Invoke(record);
}

std::vector<std::string>& MissionManager::GetMissionData(std::string_view missionKey) {
    if (MissionDataInfo* m = FindCurrent(missionKey)) return m->Datas;
    // The shared empty list is cleared on each miss, so text a caller put into it earlier does not
    // show up for another key.
    noData_.clear();
    return noData_;
}

void MissionManager::SaveMissionData(std::string_view missionKey, const std::string& text) {
    for (size_t i = 0; i < Missions.size(); ++i) {
        if (Missions[i]->MissionKey != missionKey) continue;
        Missions[i]->Datas.push_back(text);
        StoreMissions();
    }
}

void MissionManager::SaveMissionData(std::string_view missionKey, const std::string& text, bool single) {
    MissionDataInfo* m = FindCurrent(missionKey);
    if (!m) return;
    // With single set, a marker already present is not added a second time.
    if (!single || !Holds(m->Datas, text)) m->Datas.push_back(text);
    StoreMissions();
}

const MissionInfo* MissionManager::GetInfo(std::string_view missionKey) const {
    auto it = References.find(missionKey);
    return it == References.end() ? nullptr : it->second;
}

bool MissionManager::IsMainMission(std::string_view missionKey) const {
    const MissionInfo* info = GetInfo(missionKey);
    if (!info) throw std::out_of_range("no mission definition for key " + std::string(missionKey));
    return info->Type == MissionType::Main;
}

void MissionManager::SyncRecord() {
    if (!Data) return;
    Data->CurrentMissions.clear();
    for (const auto& m : Missions) Data->CurrentMissions.push_back(*m);
}

void MissionManager::StoreMissions() {
    if (!Data) return;
    SyncRecord();
    Data->Save();
}

bool MissionManager::ToastsAllowed() const {
    // With StartTime at 10.0, a toast at 14.0 is held back and one at 15.5 is shown. Missions
    // restored in Start go through the same announcements as new ones, and this keeps them from
    // flooding the screen.
    return engine::Time::realtimeSinceStartup - static_cast<double>(StartTime) > kQuietSeconds;
}

void MissionManager::onMissionCompleted(const MissionInfo& definition) {
    OnMissionCompleted.Invoke(definition);
    // Storing after the listeners means their changes to the missions are saved too.
    StoreMissions();
    if (ToastsAllowed()) PushToast("Mission_Completed_Popup", definition, 2.0f, 0.0f, "Mission_Completed");
}

void MissionManager::onMissionNew(const MissionInfo& definition, int32_t progress) {
    // A mission restored with its target already met is not announced as new.
    if (progress < definition.TargetEventCount) OnMissionNew.Invoke(definition);
    // The delay of 2 seconds equals the duration of the completion toast above.
    if (ToastsAllowed()) PushToast("Mission_New_Popup", definition, 3.0f, 2.0f, "Mission_New");
}

std::string MissionManager::ToastText(const char* entry, const MissionInfo& definition) {
    std::vector<std::string> args{definition.Localized().Title};
    if (engine::Runtime::HasCurrent()) {
        if (auto text = engine::locale::Localization::Current().FindFormatted(
                engine::locale::Localization::kDefaultTable, entry, args))
            return *text;
    }
    // Without a table entry the toast still says what happened.
    std::string_view fallback = std::string_view(entry) == "Mission_New_Popup" ? "Misi Baru: {0}" : "Misi Selesai: {0}";
    return engine::locale::Localization::Format(fallback, args);
}

}  // namespace Solvane::Gameplay::Missions
