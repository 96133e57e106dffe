/*
 * Leads a family character through his missions. The tracker's event queues a new mission's key,
 * Update takes it up once no mission is current, and StartMission sends him to its spot. Interact
 * shows the mission's conversation, whose end actions return through OnEndAction; Complete frees
 * him, reports the mission's event and sends him home after a delay. currentMission, an index into
 * Missions, decides between mission and home behaviour. Talks are noted both in playedDialogues
 * and in the tracker's mission data, which lets a restart replay their effects.
 */
#include "story/family/SimpleMissionNpc.h"

#include <algorithm>

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "core/dialogue/Conversation.h"
#include "core/dialogue/DialogueManager.h"
#include "core/missions/MissionManager.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ContentRoot.h"
#include "state/storage/Inventory.h"
#include "story/family/MissionEventListener.h"
#include "world/pickables/PickableSpawner.h"
#include "world/player/PlayerController.h"

using namespace griya::story::family;
using Solvane::Gameplay::Dialogue::Conversation;
using Solvane::Gameplay::Dialogue::DialogueManager;
using Solvane::Gameplay::Missions::MissionInfo;
using Solvane::Gameplay::Missions::MissionManager;

namespace {
MissionManager* Tracker() { return Instance::Find<MissionManager>(); }

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

void SimpleMissionNpc::Awake() {
    NPC::Awake();
    if (!Agent) Agent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
    currentMission.reset();
    WalkHome();
    // The terms are handed over in Awake because the listener collects pending names for the last
    // time in its Start.
    for (const auto& mission : Missions) MissionEventListener::ListenEvents(mission.splitEvents());
    engine::Ref<SimpleMissionNpc> self(this);
    // Only queues the key. New missions of other characters arrive here too; TakeUpQueued drops
    // those that are not in Missions.
    newListener_ = MissionManager::OnMissionNew.Add(this, [self](const MissionInfo& m) {
        auto* npc = self.get();
        if (npc && !Contains(npc->eventQueue, m.Key)) npc->eventQueue.push_back(m.Key);
    });
}

// Looked up here rather than in Awake, where the listener may not have filed itself yet.
void SimpleMissionNpc::Start() { listener_ = MissionEventListener::Main(); }

void SimpleMissionNpc::OnDestroy() {
    MissionManager::OnMissionNew.Remove(newListener_);
    NPC::OnDestroy();
}

// A null target only clears destination_; the agent's path and walkingDirect_ stay as they were.
void SimpleMissionNpc::WalkTo(engine::Transform* where) {
    destination_ = engine::Ref<engine::Transform>(where);
    if (!where) return;
    engine::NavMeshAgent* a = Agent.get();
    // The tests run left to right, so a destination is set only on an enabled agent standing on
    // the mesh. A refused destination also counts as direct.
    walkingDirect_ = !(a && a->enabled() && a->isOnNavMesh() && a->SetDestination(where->position()));
    // Off the navigation mesh (or without an agent) the character steps straight to the spot;
    // he still counts as on his way until the cool-down has run out.
    if (walkingDirect_) {
        if (a) a->Warp(where->position());
        transform().SetPosition(where->position());
    }
}

// Restarting the cool-down makes Update hold back the arrival, and with it the turn to the home
// rotation, even if he is already there.
void SimpleMissionNpc::WalkHome() {
    NPC::RotateTo(transform().rotation());  // stops a running turn
    MissionCooldown = kWalkCooldown;
    if (DialogueFX) DialogueFX->SetActive(false);
    WalkTo(Home.get());
}

// Everything is looked up inside the callback, one frame later, so if the mission has ended in
// between he goes home instead of to its spot.
void SimpleMissionNpc::StartMission() {
    engine::Ref<SimpleMissionNpc> self(this);
    Delay::NextFrame(
        [self] {
            auto* npc = self.get();
            if (!npc) return;
            npc->NPC::RotateTo(npc->transform().rotation());
            npc->MissionCooldown = kWalkCooldown;
            npc->ArrivedAtDestination = false;
            if (npc->DialogueFX) npc->DialogueFX->SetActive(false);
            const NPCSimpleMission* m = npc->Current();
            npc->WalkTo(m ? m->Position.get() : npc->Home.get());
        },
        this);
}

// The list covers talks of this run; the tracker's mission data also covers those held before a
// restart.
bool SimpleMissionNpc::WasTalkedThrough(const NPCSimpleMission& mission) const {
    if (Contains(playedDialogues, mission.Dialogue)) return true;
    MissionManager* tracker = Tracker();
    return tracker && Contains(tracker->GetMissionData(mission.Mission), kDialoguePlayed);
}

// Handles at most one key per call. The key leaves the queue before it is checked, so one that
// matches no mission here, or a finished one, is dropped and the next gets its turn on a later
// frame. While a mission is current the queue waits.
void SimpleMissionNpc::TakeUpQueued() {
    if (eventQueue.empty() || currentMission) return;
    const std::string head = eventQueue.front();
    eventQueue.erase(eventQueue.begin());
    for (size_t i = 0; i < Missions.size(); ++i) {
        if (Missions[i].Mission != head) continue;
        MissionManager* tracker = Tracker();
        // A mission done but not yet claimed is announced again after a restart: there is
        // nothing left to talk about, and its talk's switches were undone by its completion.
        const MissionInfo* info = tracker ? tracker->GetInfo(head) : nullptr;
        const auto* record = tracker ? tracker->FindCurrent(head) : nullptr;
        // With a target of 3 events, a recorded progress of 3 ends here, while 2 is taken up as
        // usual.
        if (info && record && record->Progress >= info->TargetEventCount) return;
        currentMission = i;
        // The first talk was held before the restart: marking it played makes the next talk use
        // the second entry, and replaying the first entry's end action restores what it had
        // switched.
        if (tracker && Contains(tracker->GetMissionData(head), kDialoguePlayed)) {
            if (!Contains(playedDialogues, Missions[i].Dialogue)) playedDialogues.push_back(Missions[i].Dialogue);
            auto conversation = Conversation::Load(engine::content::ContentRoot().string(), Missions[i].Dialogue);
            if (conversation && !conversation->Dialogues.empty()) Replay(conversation->Dialogues[0].EndAction);
        }
        StartMission();
        return;
    }
}

// Actions that ReplayedAfterRestart rejects are skipped; the rest take the same path as in a live
// talk.
void SimpleMissionNpc::Replay(const std::string& endAction) {
    for (const std::string& text : SplitActions(endAction))
        if (ReplayedAfterRestart(ParseSimpleAction(text))) OnAction(text);
}

bool SimpleMissionNpc::AgentArrived() {
    if (walkingDirect_) return true;
    engine::NavMeshAgent* a = Agent.get();
    if (!a || !a->enabled()) return false;
    // Tested before the distance, which says nothing about the new target until its path has been
    // worked out.
    if (a->pathPending()) return false;
    if (a->remainingDistance() <= a->stoppingDistance) return true;
    // A spot the mesh does not reach: he steps there, so a mission never waits on him.
    if (a->hasPath() || !destination_) return false;
    a->Warp(destination_->position());
    transform().SetPosition(destination_->position());
    return true;
}

// Takes on the spot's own rotation rather than looking at it. The effect is shown only when he
// waits with a mission, not at home.
void SimpleMissionNpc::TurnTowardsSpot() {
    const NPCSimpleMission* m = Current();
    engine::Transform* spot = m ? m->Position.get() : Home.get();
    if (spot) NPC::RotateTo(spot->rotation());
    if (DialogueFX) DialogueFX->SetActive(m != nullptr);
}

void SimpleMissionNpc::Update() {
    TakeUpQueued();
    if (Anim) {
        const engine::NavMeshAgent* a = Agent.get();
        // A direct step has no walk to animate, so the flag stays off for it.
        Anim->SetBool("Walking", a && !walkingDirect_ && glm::length(a->velocity()) > kWalkingSpeed);
    }
    bool cooldownEnded = false;
    if (MissionCooldown > 0.0f) {
        MissionCooldown -= engine::Time::deltaTime;
        ArrivedAtDestination = false;
        // The frame on which the cool-down runs out falls through to the arrival test: with 0.01
        // left and a frame of 0.02 the value becomes -0.01 and the code goes on.
        if (MissionCooldown > 0.0f) return;
        cooldownEnded = true;
    }
    // Read after the cool-down has cleared the flag, so he turns once per arrival and not on each
    // frame he stands there.
    const bool was = ArrivedAtDestination;
    ArrivedAtDestination = AgentArrived();
    if (ArrivedAtDestination && (!was || cooldownEnded)) TurnTowardsSpot();
}

void SimpleMissionNpc::Interact() {
    RotateToPlayer();
    if (PlayerController* player = PlayerController::Main()) player->RotateTo(transform().position(), TalkPitch());
    if (const NPCSimpleMission* m = Current()) ShowMissionDialogue(*m);
    else ShowDefaultDialogue();
}

void SimpleMissionNpc::ShowDefaultDialogue() {
    auto* dm = Instance::Find<DialogueManager>();
    if (!dm || DefaultDialogue.empty()) return;
    auto conversation = Conversation::Load(engine::content::ContentRoot().string(), DefaultDialogue);
    if (!conversation || conversation->Dialogues.empty()) {
        engine::Log::Error(gameObject().name + ": conversation \"" + DefaultDialogue + "\" has nothing to show");
        return;
    }
    // No action handler is attached, so unlike a mission talk this one passes no end actions to
    // OnEndAction.
    auto handle = dm->Show(this, conversation);
    if (!handle) return;
    engine::Ref<SimpleMissionNpc> self(this);
    handle
        ->OnAnimation([self](const std::string& state) {
            if (auto* n = self.get()) n->Play(state);
        })
        .OnEndAnimation([self] {
            if (auto* n = self.get()) n->Play("Idle");
        })
        .OnClosed([self] {
            auto* n = self.get();
            if (!n) return;
            n->Play("Idle");
            if (n->Home) n->NPC::RotateTo(n->Home->rotation());
        });
}

void SimpleMissionNpc::ShowMissionDialogue(const NPCSimpleMission& mission) {
    auto* dm = Instance::Find<DialogueManager>();
    MissionManager* tracker = Tracker();
    if (!dm) return;
    auto conversation = Conversation::Load(engine::content::ContentRoot().string(), mission.Dialogue);
    if (!conversation || conversation->Dialogues.empty()) {
        engine::Log::Error(gameObject().name + ": mission " + mission.Mission + " has no conversation to show (\"" +
                           mission.Dialogue + "\")");
        return;
    }
    // Must be worked out before the lines below mark the talk as held, or the first visit would
    // already show the second entry. With two entries the first talk shows entry 0 and later ones
    // entry 1; a single entry is repeated.
    const bool again = conversation->Dialogues.size() > 1 && WasTalkedThrough(mission);
    const std::string shownId = conversation->Dialogues[again ? 1 : 0].ID;
    if (!Contains(playedDialogues, mission.Dialogue)) playedDialogues.push_back(mission.Dialogue);
    if (tracker && !Contains(tracker->GetMissionData(mission.Mission), kDialoguePlayed))
        tracker->SaveMissionData(mission.Mission, kDialoguePlayed, true);
    // The condition is settled as the talk opens, so changes during it do not count. Without a
    // listener the event terms find nothing reported.
    const bool progress = mission.EventPresented(listener_ ? listener_->DetectedEvents : std::vector<std::string>{});
    auto handle = dm->Show(this, conversation, shownId);
    if (!handle) return;
    engine::Ref<SimpleMissionNpc> self(this);
    handle
        ->OnAnimation([self](const std::string& state) {
            if (auto* n = self.get()) n->Play(state);
        })
        .OnEndAnimation([self] {
            if (auto* n = self.get()) n->Play("Idle");
        })
        .OnAction([self](const std::string& action) {
            if (auto* n = self.get()) n->OnEndAction(action);
        })
        .OnClosed([self] {
            auto* n = self.get();
            if (!n) return;
            n->Play("Idle");
            // If the talk completed the mission he is free by now and turns back; otherwise he
            // keeps facing as he is.
            if (!n->currentMission) n->RotateToDefaultRotation();
        });
    handle->AddCondition({{"PROGRESS", progress}});
}

// Runs the actions in the order SplitActions returns them.
void SimpleMissionNpc::OnEndAction(const std::string& endAction) {
    for (const std::string& action : SplitActions(endAction)) OnAction(action);
}

void SimpleMissionNpc::OnAction(const std::string& text) {
    const SimpleAction action = ParseSimpleAction(text);
    const std::string who = gameObject().name + ": ";
    switch (action.verb) {
        case SimpleVerb::Complete: {
            const NPCSimpleMission* m = Current();
            if (!m) return;
            MissionManager* tracker = Tracker();
            const MissionInfo* info = tracker ? tracker->GetInfo(m->Mission) : nullptr;
            const std::string tag = info ? info->EventTags : std::string();
            // The tag is read before this reset, which needs the mission, and the reset precedes
            // RegisterEvent so that whatever the event sets off finds him free.
            currentMission.reset();
            if (DialogueFX) DialogueFX->SetActive(false);
            if (tracker && !tag.empty()) tracker->RegisterEvent(tag);
            engine::Ref<SimpleMissionNpc> self(this);
            Delay::Wait(
                [self] {
                    // A mission taken up during the wait has its own destination, so he is not
                    // sent home then.
                    if (auto* n = self.get(); n && !n->currentMission) n->WalkHome();
                },
                kHomeAfterComplete, this);
            return;
        }
        // Nothing is done for this verb here; the case keeps it from reaching OnOwnAction.
        case SimpleVerb::Menu: return;
        case SimpleVerb::Spawn: PickableSpawner::Spawn(action.subject); return;
        case SimpleVerb::Give: {
            const Inventory* storage = Inventory::Main();
            // A missing storage, a term that failed to parse and an unknown item all end in the
            // same error line, with nothing given.
            const InventoryItem* item = storage && action.error.empty() ? storage->Find(action.subject) : nullptr;
            if (!item) {
                engine::Log::Error(who + "\"" + text + "\" gives an item no definition has");
                return;
            }
            Inventory::Add(*item, action.count, nullptr);
            return;
        }
        case SimpleVerb::TakeTag:
            if (action.error.empty()) Inventory::TakeByTag(action.subject, action.count, nullptr, nullptr);
            else engine::Log::Error(who + action.error);
            return;
        case SimpleVerb::Take:
            if (action.error.empty()) Inventory::Take(action.subject, action.count);
            else engine::Log::Error(who + action.error);
            return;
        // Verbs not handled above are left to the subclass, as Abah does for his unlocks.
        default: OnOwnAction(action); return;
    }
}
