/*
 * Drives a scene's missions from the tracker's events. An announced mission is first tested
 * against the game state, then staged; the player's talk or trigger leads to StartDialogue or
 * StartCutscene, and both paths end in CompleteLater, which reports back to the tracker. Action
 * keys from start, mid and end actions all meet in OnAction. Handlers that outlive a call hold a
 * Ref to the controller and an index into Missions, so the order of that list must not change
 * while a mission is staged.
 */
#include "story/missions/GameMissionController.h"

#include <algorithm>
#include <memory>
#include <set>

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "core/cutscenes/CutsceneManager.h"
#include "core/dialogue/Conversation.h"
#include "core/dialogue/DialogueManager.h"
#include "core/missions/MissionManager.h"
#include "engine/base/Log.h"
#include "engine/base/PerRun.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "engine/timeline/TimelineAsset.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KamarKost.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/data/GameEvent.h"
#include "state/data/OtherData.h"
#include "state/storage/Inventory.h"
#include "story/missions/ActionLanguage.h"
#include "world/clock/DayNightSystem.h"
#include "world/player/MoviraInputs.h"
#include "world/player/PlayerController.h"

namespace Solvane::Gameplay::Missions {

GRIYA_COMPONENT(GameMissionController);

namespace AL = ActionLanguage;
using Cutscenes::CutsceneManager;
using Cutscenes::CutsceneTrigger;
using Dialogue::Conversation;
using Dialogue::DialogueManager;
using Solvane::Data::GameEvent;
using Solvane::Data::OtherData;

namespace {

// Looked up afresh on each use; callers check for null, since a scene may have no tracker.
MissionManager* Tracker() { return Instance::Find<MissionManager>(); }

// Content faults met while re-testing are said once a run, however many directors meet them.
engine::PerRun<std::set<std::string>> reported;

// The character leaves the mission: marker and quest flag off.
void Release(QuestNPC* npc) {
    if (!npc) return;
    npc->ToggleHasQuest(false);
    npc->ShowQuestFX = false;
    npc->RefreshQuestFX();
}

void ZeroInput(MoviraInputs* input) {
    if (!input) return;
    input->move = engine::Vec2(0.0f);
    input->look = engine::Vec2(0.0f);
}

}  // namespace

// The tracker's events are static and not tied to one controller, so each handler re-checks its
// Ref before calling in, and OnDestroy removes both by the ids kept here.
void GameMissionController::Awake() {
    engine::Ref<GameMissionController> self(this);
    newListener_ = MissionManager::OnMissionNew.Add(this, [self](const MissionInfo& m) {
        if (auto* c = self.get()) c->OnMissionNew(m);
    });
    eventListener_ = MissionManager::OnEventRegistered.Add(this, [self](const std::string& key) {
        if (auto* c = self.get()) c->OnEventRegistered(key);
    });
}

void GameMissionController::OnDestroy() {
    MissionManager::OnMissionNew.Remove(newListener_);
    MissionManager::OnEventRegistered.Remove(eventListener_);
}

// Brings the scene in line with the saved features. Locked ones are told so too: their callbacks
// get false and their objects are hidden. Without OtherData every feature counts as locked.
void GameMissionController::Start() {
    auto* other = Instance::Find<OtherData>();
    for (auto& unlock : Unlocks) {
        const bool unlocked = other && std::find(other->UnlockedFeatures.begin(), other->UnlockedFeatures.end(),
                                                 unlock.UnlockKey) != other->UnlockedFeatures.end();
        unlock.Callbacks.Invoke(unlocked);
        for (auto& object : unlock.Objects)
            if (object) object->SetActive(unlocked);
    }
}

// Applies the unlock to each entry with this key, then records it if saveData is set. A name that
// no entry lists is not saved.
void GameMissionController::TryUnlock(const std::string& featureName, bool saveData) {
    bool matched = false;
    for (auto& unlock : Unlocks) {
        if (unlock.UnlockKey != featureName) continue;
        matched = true;
        unlock.Callbacks.Invoke(true);
        for (auto& object : unlock.Objects)
            if (object) object->SetActive(true);
    }
    if (!matched || !saveData) return;
    auto* other = Instance::Find<OtherData>();
    if (!other) return;
    auto& features = other->UnlockedFeatures;
    features.push_back(featureName);
    // Keeps the first of each name and the order: A, B, A becomes A, B. Unlocking a feature twice
    // therefore leaves one record.
    std::vector<std::string> kept;
    for (auto& f : features)
        if (std::find(kept.begin(), kept.end(), f) == kept.end()) kept.push_back(f);
    features = std::move(kept);
    other->Save();
}

void GameMissionController::RaiseAction(const std::string& key) {
    // An empty key would parse as a Binding and run any binding whose ActionKey is blank.
    if (!key.empty()) OnAction(key);
}

// Carries out one action key. ParseAction decides whether it is an item or money verb, handled
// here, or a name the designer bound in Actions.
void GameMissionController::OnAction(const std::string& key) {
    const AL::Call call = AL::ParseAction(key);
    if (!call.error.empty()) {
        engine::Log::Error("GameMissionController: " + call.error);
        return;
    }
    // Item verbs default to one piece: "give_Food_Nasi" gives one, "give_Food_Nasi_3" three. The
    // money verbs below look at call.count itself, so a missing amount moves no money instead of
    // 1.
    const int32_t count = call.count.value_or(1);
    switch (call.verb) {
        case AL::Verb::Give: {
            Inventory* storage = Inventory::Main();
            const InventoryItem* item = storage ? storage->Find(call.subject) : nullptr;
            if (!item) {
                engine::Log::Error("GameMissionController: \"" + key + "\" gives an item no definition has");
                return;
            }
            Inventory::Add(*item, count, nullptr);
            return;
        }
        case AL::Verb::TakeTag: Inventory::TakeByTag(call.subject, count, nullptr, nullptr); return;
        case AL::Verb::Take: Inventory::Take(call.subject, count); return;
        case AL::Verb::TakeMoney:
            if (call.count) griya::state::LoseMoney(*call.count);
            return;
        case AL::Verb::GiveMoney:
            if (call.count) griya::state::EarnMoney(*call.count);
            return;
        case AL::Verb::Binding:
            // Every binding with this exact key runs, in list order; case matters here, unlike in
            // the verbs.
            for (const auto& binding : Actions)
                if (binding.ActionKey == key) binding.Action.Invoke("Mission action " + key);
            return;
    }
}

// Evaluates each term against the current storage, money and counters. Results are stored under
// the term as passed in, not under the parsed subject, so the conversation can look them up by its
// own text.
Dialogue::ConditionValues GameMissionController::PrepareConditions(const std::vector<std::string>& conditions) const {
    Dialogue::ConditionValues values;
    const Inventory* storage = Inventory::Main();
    for (const auto& term : conditions) {
        const AL::Condition c = AL::ParseCondition(term);
        bool value = false;
        switch (c.kind) {
            case AL::ConditionKind::Money:
                if (!c.error.empty()) engine::Log::Error("GameMissionController: " + c.error);
                else value = Money::HasMain() && Money::Main() >= c.atLeast;
                break;
            case AL::ConditionKind::Tag:
                // Without a count in the term atLeast is 1, so this asks whether the player has at
                // least one.
                value = storage && storage->GetItemCountTag(c.subject) >= c.atLeast;
                engine::Log::Info(term + " > " + (value ? "True" : "False"));
                engine::Log::Info(c.subject + " > " + std::to_string(c.atLeast));
                break;
            case AL::ConditionKind::Item:
                value = storage && storage->GetItemCountID(c.subject) >= c.atLeast;
                engine::Log::Info(term + " > " + (value ? "True" : "False"));
                break;
            case AL::ConditionKind::Counter:
                // "Food_Serve_3" needs the counter Food_Serve at 3 or more; plain "Food_Serve"
                // only needs the counter to exist, whatever its value.
                value = GameEvent::HasEvent(c.subject) && (!c.hasCount || GameEvent::Get(c.subject) >= c.atLeast);
                break;
        }
        values[term] = value;
    }
    return values;
}

bool GameMissionController::HasCheckPoint(const std::string& key) { return GetCheckPointCount(key) > 0; }

// Counts the entries with this key, so an event stored twice gives 2; without OtherData the count
// is 0.
int GameMissionController::GetCheckPointCount(const std::string& key) {
    auto* other = Instance::Find<OtherData>();
    if (!other) return 0;
    return static_cast<int>(
        std::count_if(other->Events.begin(), other->Events.end(), [&](const auto& e) { return e.Key == key; }));
}

// ---------------------------------------------------------------- auto-completion

bool GameMissionController::TryAutoComplete(const MissionInfo& mission) {
    MissionManager* tracker = Tracker();
    if (!tracker) return false;
    auto* record = tracker->FindCurrent(mission.Key);
    // Leaves alone a mission that is not current, has reached its target or carries no tag to
    // test.
    if (!record || record->Progress >= mission.TargetEventCount || mission.EventTags.empty()) return false;
    const AL::Tag tag = AL::ParseTag(mission.EventTags);
    bool done = false;
    if (tag.key == "Day_Passed") {
        DayNightSystem* clock = DayNightSystem::Main();
        // "Day_Passed_3" is done from CurrentDay 3 on, not just on that day.
        done = clock && clock->CurrentDay >= tag.count;
    } else if (tag.key.find("Room_Build") != std::string::npos) {
        KavlingManager* site = KavlingManager::Main();
        if (site) {
            int rooms = 0;
            for (const auto& plot : site->Kavlings)
                if (plot) rooms += plot->UnlockedCount;
            // One unlocked room is not counted: "Room_Build_2" needs three unlocked over all
            // plots, as 3 - 1 = 2, while two give 1 and keep it waiting.
            done = rooms - 1 >= tag.count;
        }
    } else if (tag.key.find("Room_Upgrade") != std::string::npos) {
        // The address is what remains after the 13 characters of "Room_Upgrade_". ParseTag has
        // already split off a trailing "_number", so such a number is not part of the address.
        std::string address = tag.key;
        if (auto at = address.find("Room_Upgrade_"); at != std::string::npos) address.erase(at, 13);
        KavlingManager* site = KavlingManager::Main();
        KamarKost* room = site ? site->GetKost(address) : nullptr;
        // Any level above the first will do; the tag's count plays no part. A missing room is
        // logged once per mission and run, because this test repeats with each registered event of
        // the families.
        if (room) done = room->Level > 1;
        else if (site && reported->insert("room " + mission.Key).second)
            engine::Log::Error("GameMissionController: mission " + mission.Key + " waits on room \"" + address +
                               "\", which the site does not have");
    } else {
        // A tag without a count still needs the mission's own target: a counter of one
        // piece cleaned does not finish a mission of three.
        const int need = tag.hasCount ? tag.count : mission.TargetEventCount;
        done = GameEvent::HasEvent(tag.key) && GameEvent::Get(tag.key) >= need;
    }
    // Completes at once, not through CompleteLater, so the tracker may announce follow-up missions
    // before this call returns. Callers must look mission records up again afterwards.
    if (done) tracker->CompleteMission(mission);
    return done;
}

// Re-tests unfinished missions after an event that could satisfy one. Families match anywhere in
// the key, so "Food_Serve_Nasi" counts as "Food_Serve"; keys outside the families cost no walk.
void GameMissionController::OnEventRegistered(const std::string& key) {
    bool family = false;
    for (const char* f : kRetestFamilies) family = family || key.find(f) != std::string::npos;
    if (!family) return;
    MissionManager* tracker = Tracker();
    if (!tracker) return;
    // A snapshot: a completion in this walk adds missions (announced, and tested, by
    // themselves) and may be claimed away; neither may skip or repeat one of these.
    const auto snapshot = tracker->Missions;
    for (const auto& record : snapshot) {
        const MissionInfo* info = tracker->GetInfo(record->MissionKey);
        // TryAutoComplete looks up the current record again, so a mission that is no longer
        // current when its turn comes is left alone.
        if (info && record->Progress < info->TargetEventCount) TryAutoComplete(*info);
    }
}

// ---------------------------------------------------------------- staging

bool GameMissionController::DialoguePlayed(const std::string& missionKey) const {
    // Reads the mark StartDialogue saves in the mission's data; false without a tracker.
    MissionManager* tracker = Tracker();
    if (!tracker) return false;
    const auto& data = tracker->GetMissionData(missionKey);
    return std::find(data.begin(), data.end(), kDialoguePlayed) != data.end();
}

// Tests the mission first, even one this scene does not list, then restores what a played
// conversation had set up, and stages it only if it is still at progress 0.
void GameMissionController::OnMissionNew(const MissionInfo& mission) {
    TryAutoComplete(mission);
    size_t entry = Missions.size();
    // Missions.size() stands for "not listed". If a key is listed twice, the first entry is used.
    for (size_t i = 0; i < Missions.size(); ++i)
        if (Missions[i].Mission == mission.Key) {
            entry = i;
            break;
        }
    if (entry == Missions.size()) return;
    MissionManager* tracker = Tracker();
    if (!tracker) return;
    if (DialoguePlayed(mission.Key)) {
        // Brings back the results of a conversation already shown. Unlike the SPAWN term, this
        // turns on ObjectToSpawn even with CrossSceneSpawn set, and the matching CrossSpawns as
        // well.
        MissionControllerInfo& info = Missions[entry];
        if (info.ObjectToSpawn) info.ObjectToSpawn->SetActive(true);
        for (auto& spawn : CrossSpawns)
            if (spawn.Mission == mission.Key && spawn.ObjectToSpawn) spawn.ObjectToSpawn->SetActive(true);
        if (!info.MidAction.empty()) OnAction(info.MidAction);
    }
    // Looked up only now because TryAutoComplete or the MidAction may have moved the mission on;
    // staging one already under way would send the characters out again.
    auto* record = tracker->FindCurrent(mission.Key);
    if (!record || record->Progress != 0) return;
    Stage(entry);
}

// Sets the scene for one entry and hooks up what starts it. The caller must pass a valid index, as
// it is not checked here.
void GameMissionController::Stage(size_t entry) {
    MissionControllerInfo& info = Missions[entry];
    // Runs before the objects are hidden, so if it switches one of them, the new state is what
    // gets recorded and later restored.
    if (!info.StartAction.empty()) OnAction(info.StartAction);
    for (auto& object : info.DisabledObjects) {
        if (!object) continue;
        // The state is recorded before hiding; an object that was already inactive goes back to
        // inactive, not to visible.
        LastDisabledObjects.emplace_back(object, object->activeSelf());
        object->SetActive(false);
    }
    engine::Ref<GameMissionController> self(this);
    // Sends the extra characters to their spots. The marker shows on them for cutscene missions
    // but not for dialogue ones, where only the talk target carries it.
    auto walkOthers = [&info](bool showFX) {
        for (auto& other : info.OtherNPC) {
            QuestNPC* npc = other.NPC.get();
            if (!npc) continue;
            npc->WalkTo(other.Position.get());
            npc->ShowQuestFX = showFX;
            npc->RefreshQuestFX();
        }
    };
    if (info.Type == GameMissionType::Dialogue) {
        if (QuestNPC* target = info.NpcDialogueTarget.get()) {
            target->WalkTo(info.NpcDialoguePosition.get());
            target->ToggleHasQuest(true);
            target->ShowQuestFX = true;
            target->RefreshQuestFX();
            // Stays set after the first talk, so the player can talk again until a COMPLETE term
            // clears it. The text is read from the entry at the time of the talk.
            target->OnInteract = [self, entry] {
                if (auto* c = self.get()) c->StartDialogue(c->Missions[entry].Dialogue, entry);
            };
        }
        walkOthers(false);
        return;
    }
    switch (info.TriggerType) {
        case CutsceneTrigger::TriggerCollider:
            if (auto* area = info.TriggerArea.get()) {
                // The area is switched on for this mission and off again when its cutscene ends.
                area->gameObject().SetActive(true);
                walkOthers(true);
                ArmTrigger(area->OnTriggerAction, area, entry);
            } else walkOthers(true);
            break;
        case CutsceneTrigger::InteractObject:
            walkOthers(true);
            if (auto* object = info.InteractObject.get()) ArmTrigger(object->OnInteractAction, object, entry);
            break;
        case CutsceneTrigger::InteractNPC: {
            QuestNPC* trigger = info.CutsceneNPCTrigger.get();
            // The extra characters still walk to their places when no trigger character is set;
            // the mission then has nothing here to start it.
            if (trigger) {
                trigger->ToggleHasQuest(true);
                trigger->ShowQuestFX = true;
                trigger->RefreshQuestFX();
            }
            walkOthers(true);
            if (trigger)
                trigger->OnInteract = [self, entry] {
                    auto* c = self.get();
                    if (!c) return;
                    MissionControllerInfo& staged = c->Missions[entry];
                    if (QuestNPC* t = staged.CutsceneNPCTrigger.get()) {
                        Release(t);
                        for (auto& other : staged.OtherNPC) Release(other.NPC.get());
                        // Cleared before the cutscene starts, so another talk cannot start it a
                        // second time.
                        t->OnInteract = nullptr;  // the running copy finishes this call
                    }
                    c->StartCutscene(staged.Cutscene, entry);
                };
            break;
        }
    }
}

// Keeps one listener of this controller per trigger. If two missions share an area, staging the
// second drops the first's listener, so one entry starts the cutscene for the mission staged last.
// source must be the object that owns event, since the stored id is removed from that event.
void GameMissionController::ArmTrigger(engine::Event<>& event, const engine::Object* source, size_t entry) {
    if (auto it = armed_.find(source); it != armed_.end()) event.Remove(it->second);
    engine::Ref<GameMissionController> self(this);
    armed_[source] = event.Add(this, [self, entry] {
        if (auto* c = self.get()) c->StartListener(entry);
    });
}

// Runs when an armed area or object fires: the extra characters lose their markers before the
// cutscene, and walk home once it has ended.
void GameMissionController::StartListener(size_t entry) {
    MissionControllerInfo& info = Missions[entry];
    for (auto& other : info.OtherNPC) Release(other.NPC.get());
    StartCutscene(info.Cutscene, entry);
}

// ---------------------------------------------------------------- conversation and cutscene

void GameMissionController::StartDialogue(const std::string& dialogue, size_t entry) {
    if (entry >= Missions.size()) return;
    MissionControllerInfo& info = Missions[entry];
    QuestNPC* target = info.NpcDialogueTarget.get();
    if (target) target->RotateToPlayer();
    auto* dm = Instance::Find<DialogueManager>();
    MissionManager* tracker = Tracker();
    if (!dm || !tracker) return;
    auto conversation = Conversation::Load(engine::content::ContentRoot().string(), dialogue);
    if (!conversation || conversation->Dialogues.empty()) {
        engine::Log::Error("GameMissionController: mission " + info.Mission + " has no conversation to show (\"" +
                           dialogue + "\")");
        return;
    }
    // Read before the mark is saved below, so the first talk shows Dialogues[0] and later ones
    // Dialogues[1]. With a single dialogue each talk repeats it.
    const bool played = DialoguePlayed(info.Mission);
    const auto& shown =
        conversation->Dialogues.size() > 1 && played ? conversation->Dialogues[1] : conversation->Dialogues[0];
    const std::string shownId = shown.ID;
    // Saved when the talk opens, not when it closes; a conversation left halfway counts as played.
    if (!played) tracker->SaveMissionData(info.Mission, kDialoguePlayed);
    const void* key = target ? static_cast<const void*>(target) : static_cast<const void*>(this);
    auto handle = dm->Show(key, conversation, shownId);
    if (!handle) return;
    engine::Ref<GameMissionController> self(this);
    engine::Ref<QuestNPC> speaker(target);
    // The handlers may run after the character or this controller is gone, so each goes through a
    // Ref. Chosen actions come back through OnEndAction with the same entry.
    handle
        ->OnAnimation([speaker](const std::string& state) {
            if (auto* n = speaker.get()) n->Play(state);
        })
        .OnAction([self, entry](const std::string& action) {
            if (auto* c = self.get()) c->OnEndAction(action, entry);
        })
        .OnClosed([speaker] {
            // The character turns back 0.3 seconds after the conversation closes.
            Delay::Wait(
                [speaker] {
                    if (auto* n = speaker.get()) n->RotateToLastRotation();
                },
                kTurnBackSeconds);
        });
    std::vector<std::string> terms;
    for (std::string term : conversation->GetConditions()) {
        // The table holds plain terms: "!money_500" and "money_500" become one entry with the
        // value of "money_500", and the negation is not applied here.
        std::erase(term, '!');
        if (std::find(terms.begin(), terms.end(), term) == terms.end()) terms.push_back(term);
    }
    // Worked out once per conversation; money or items gained while it is open do not change these
    // values.
    if (!terms.empty()) handle->AddCondition(PrepareConditions(terms));
}

// Runs the terms from left to right. For "COMPLETE&SPAWN&givemoney_500" the characters are sent
// home, the object appears and the money is paid, and only then, frames later, does the tracker
// complete the mission.
void GameMissionController::OnEndAction(const std::string& action, size_t entry) {
    if (entry >= Missions.size()) return;
    for (const AL::Term& term : AL::ParseEndAction(action)) {
        MissionControllerInfo& info = Missions[entry];
        switch (term.kind) {
            case AL::TermKind::Empty: break;
            case AL::TermKind::Complete: {
                QuestNPC* target = info.NpcDialogueTarget.get();
                if (target) target->WalkHome();
                RestoreDisabledObjects();
                if (target) {
                    Release(target);
                    // Without this a talk during the frames before completion would open the
                    // conversation again.
                    target->OnInteract = nullptr;
                }
                for (auto& other : info.OtherNPC)
                    if (QuestNPC* npc = other.NPC.get()) {
                        npc->WalkHome();
                        Release(npc);
                    }
                // The list is shared by all staged missions, so objects hidden for another one
                // have just been restored too; clearing it keeps the next completion from applying
                // these old states again.
                LastDisabledObjects.clear();
                CompleteLater(info.Mission);
                break;
            }
            case AL::TermKind::Spawn:
                // An entry marked CrossSceneSpawn shows nothing here; OnMissionNew turns its
                // objects on when the mission is announced after its conversation.
                if (!info.CrossSceneSpawn && info.ObjectToSpawn) info.ObjectToSpawn->SetActive(true);
                break;
            case AL::TermKind::Progress:
                if (!info.MidAction.empty()) OnAction(info.MidAction);
                break;
            case AL::TermKind::Unlock:
                if (!term.error.empty()) engine::Log::Error("GameMissionController: " + term.error);
                else TryUnlock(term.feature, true);
                break;
            case AL::TermKind::Action: OnAction(term.text); break;
        }
    }
}

// Plays the timeline and passes the manager the step that ends the mission. That step also runs
// directly when there is nothing to play, so both cases clean up alike.
void GameMissionController::StartCutscene(const std::string& cutscene, size_t entry) {
    if (entry >= Missions.size()) return;
    auto* manager = Instance::Find<CutsceneManager>();
    std::shared_ptr<const engine::TimelineAsset> timeline;
    if (auto loaded = engine::TimelineAsset::Load(engine::content::ContentRoot().string(), cutscene))
        timeline = std::make_shared<const engine::TimelineAsset>(std::move(*loaded));
    engine::Ref<GameMissionController> self(this);
    engine::Ref<CutsceneManager> shown(manager);
    // Undoes the staging: markers off, characters home, hidden objects back, trigger area off.
    // Then it closes the cutscene and schedules completion. The manager Ref may be empty, as this
    // also runs without one.
    auto ended = [self, shown, entry] {
        auto* c = self.get();
        if (!c) return;
        MissionControllerInfo& info = c->Missions[entry];
        if (QuestNPC* trigger = info.CutsceneNPCTrigger.get()) {
            Release(trigger);
            trigger->WalkHome();
        }
        for (auto& other : info.OtherNPC)
            if (QuestNPC* npc = other.NPC.get()) {
                Release(npc);
                npc->WalkHome();
            }
        c->RestoreDisabledObjects();
        if (auto* area = info.TriggerArea.get()) area->gameObject().SetActive(false);
        if (PlayerController* player = PlayerController::Main()) {
            // Clears both input sets, whichever view is in use, so move and look values left from
            // before do not carry on into play.
            ZeroInput(player->FirstPersonInput.get());
            ZeroInput(player->ThirdPersonInput.get());
        }
        c->LastDisabledObjects.clear();
        if (auto* m = shown.get()) m->Close();
        c->CompleteLater(info.Mission);
    };
    if (!manager || !timeline) {
        // Nothing to play: the mission goes on as if it had been watched, so the story does
        // not stop at a missing cutscene.
        engine::Log::Error("GameMissionController: mission " + Missions[entry].Mission + " cannot play cutscene \"" +
                           cutscene + "\"");
        ended();
        return;
    }
    manager->Show(timeline, ended);
}

// Leaves the list as it is; both callers clear it afterwards.
void GameMissionController::RestoreDisabledObjects() {
    for (auto& [object, wasActive] : LastDisabledObjects)
        if (object) object->SetActive(wasActive);
}

// Waits kCompleteFrames so that the caller finishes first: in "COMPLETE&givemoney_500" the money
// is paid before completion can announce the next mission. The key is copied and the mission
// looked up again when the wait ends, so nothing here depends on this controller or its entry
// still existing.
void GameMissionController::CompleteLater(const std::string& missionKey) {
    Delay::Frames(
        [missionKey] {
            MissionManager* tracker = Tracker();
            if (!tracker) return;
            if (const MissionInfo* info = tracker->GetInfo(missionKey)) tracker->CompleteMission(*info);
        },
        kCompleteFrames);
}

}  // namespace Solvane::Gameplay::Missions
