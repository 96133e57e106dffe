/*
 * Moves a quest character between spots and runs his talks. WalkTo starts a walk by clearing
 * Arrived and setting CoolDown; Update counts that down, watches the agent and sets Arrived again,
 * which is what Interactable reads. Interact then prefers the mission's OnInteract over the
 * default conversation, whose end actions go to RunActions.
 */
#include "story/npc/QuestNPC.h"

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "core/dialogue/Conversation.h"
#include "core/dialogue/DialogueManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"

GRIYA_COMPONENT(QuestNPC);

using Solvane::Gameplay::Dialogue::Conversation;
using Solvane::Gameplay::Dialogue::DialogueManager;

void QuestNPC::Awake() {
    NPC::Awake();
    // A reference bound in the scene is kept; the component lookup only fills an empty one.
    if (!agent) agent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
    if (!Anim) Anim = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (DialogueFX) DialogueFX->SetActive(false);
    // Comes last because the walk uses the agent and animator found above. With no Home, WalkTo
    // returns early and he stays arrived.
    WalkHome();
}

void QuestNPC::OnEnable() {
    OnActiveStateChanged.Invoke(true);
    OnMarkerStateChanged.Invoke();
}

void QuestNPC::OnDisable() {
    OnActiveStateChanged.Invoke(false);
    OnMarkerStateChanged.Invoke();
}

void QuestNPC::WalkTo(engine::Transform* destination) {
    Destination = engine::Ref<engine::Transform>(destination);
    if (!destination) return;
    const engine::Vec3 where = destination->position();
    engine::NavMeshAgent* a = agent.get();
    // The checks stop at the first failure, so SetDestination is asked only of an enabled agent on
    // the mesh. Its refusal also counts as a direct walk, and Update then skips the agent's
    // distance.
    walkingDirect_ = !(a && a->enabled() && a->isOnNavMesh() && a->SetDestination(where));
    // Within 1.0 no walk begins: Arrived, the cool-down and the animation stay as they were.
    if (glm::distance(transform().position(), where) <= kNearEnough) {
        if (walkingDirect_) transform().SetPosition(where);
        return;
    }
    // Off the navigation mesh (or without an agent) he steps straight to the spot; he still
    // counts as on his way until the cool-down has run out.
    if (walkingDirect_) {
        if (a) a->Warp(where);
        transform().SetPosition(where);
    }
    if (Anim) Anim->SetBool("Moving", true);
    Arrived = false;
    CoolDown = kArrivalCoolDown;
}

void QuestNPC::Update() {
    if (CoolDown > 0.0f) CoolDown -= engine::Time::deltaTime;
    if (Arrived || CoolDown > 0.0f) return;
    if (!walkingDirect_) {
        engine::NavMeshAgent* a = agent.get();
        // While the path is still being worked out, its distance cannot tell arrival, so the test
        // waits for a later frame.
        if (!a || !a->enabled() || a->pathPending()) return;
        if (a->remainingDistance() > a->stoppingDistance) {
            // A spot the mesh does not reach: he steps there, so a mission never waits on a
            // character who cannot arrive.
            if (a->hasPath() || !Destination) return;
            a->Warp(Destination->position());
            transform().SetPosition(Destination->position());
        }
    }
    // Set before RefreshQuestFX, which reads it; the other way round the marker would stay hidden
    // on arrival.
    Arrived = true;
    if (Anim) Anim->SetBool("Moving", false);
    RefreshQuestFX();
    if (Destination) RotateTo(Destination->rotation());
}

void QuestNPC::ToggleHasQuest(bool hasQuest) {
    // Stored before the events, so a listener that asks WantsMarker gets the new value. The events
    // fire even when the value has not changed.
    HasQuest = hasQuest;
    OnQuestStateChanged.Invoke(hasQuest);
    OnMarkerStateChanged.Invoke();
}

// Setting ShowQuestFX alone shows nothing; the effect follows at the next call, such as the one
// Update makes on arrival.
void QuestNPC::RefreshQuestFX() {
    if (DialogueFX) DialogueFX->SetActive(ShowQuestFX && Arrived);
}

void QuestNPC::Interact() {
    if (OnInteract) {
        // A copy: the behaviour may clear or replace itself while it runs.
        auto behaviour = OnInteract;
        behaviour();
        return;
    }
    ShowDefaultDialogue({});
}

void QuestNPC::ShowDefaultDialogue(const Solvane::Gameplay::Dialogue::ConditionValues& conditions) {
    RotateToPlayer();
    auto* dm = Instance::Find<DialogueManager>();
    if (!dm || DefaultDialogue.empty()) return;
    auto conversation = Conversation::Load(engine::content::ContentRoot().string(), DefaultDialogue);
    if (!conversation || conversation->Dialogues.empty()) {
        engine::Log::Error("QuestNPC " + Name + ": conversation \"" + DefaultDialogue + "\" has nothing to show");
        return;
    }
    auto handle = dm->Show(this, conversation);
    if (!handle) return;
    engine::Ref<QuestNPC> self(this);
    handle
        ->OnAnimation([self](const std::string& state) {
            if (auto* n = self.get()) n->Play(state);
        })
        .OnAction([self](const std::string& action) {
            if (auto* n = self.get()) n->RunActions(action);
        })
        .OnClosed([self] {
            if (auto* n = self.get()) n->RotateToLastRotation();
        });
    if (!conditions.empty()) handle->AddCondition(conditions);
}

void QuestNPC::RunActions(const std::string& actionText) {
    // The search does not stop at a match: entries sharing a key all run, in list order. A text
    // with no entry does nothing.
    for (const auto& entry : Actions)
        if (entry.ActionKey == actionText) entry.Callbacks.Invoke("QuestNPC " + Name);
}
