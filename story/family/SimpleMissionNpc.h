#pragma once
// A family character who runs his own small missions without the mission director: he takes
// up the missions of his list that the tracker announces (one queued announcement looked at
// per frame), walks to the mission's spot and waits there with his marker, and when talked to
// shows the mission's conversation, tells it whether the mission's condition holds
// ("PROGRESS") and carries out its end actions. "COMPLETE" reports the mission's own tag to
// the tracker and sends him home a second later. He cannot be talked to before he has
// arrived, nor in the first two seconds of a walk. After a restart a mission whose talk was
// already shown gets back only its switches and pickables (its grants are not paid again);
// one done but not yet claimed is not taken up again.
// Content faults (an item key no item has, a money term without an amount, a conversation
// without dialogues) are error lines: that action is skipped, that term does not hold.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "state/interaction/IInteractable.h"
#include "state/npc/NPC.h"
#include "story/family/NPCSimpleMission.h"
#include "story/family/SimpleMissionText.h"

class MissionEventListener;

class SimpleMissionNpc : public NPC, public Wiskara::Interaction::IInteractable {
public:
    static constexpr float kWalkCooldown = 2.0f;
    static constexpr float kWalkingSpeed = 1.0f;
    static constexpr float kHomeAfterComplete = 1.0f;
    static constexpr const char* kDialoguePlayed = "DialoguePlayed";

    engine::Ref<engine::NavMeshAgent> Agent;
    std::vector<NPCSimpleMission> Missions;
    std::string DefaultDialogue;  // conversation key
    engine::Ref<engine::Transform> Home;
    engine::Ref<engine::GameObject> DialogueFX;

    template <class V>
    void Visit(V& v) {
        NPC::Visit(v);
        v("Agent", Agent);
        v("Missions", Missions);
        v("DefaultDialogue", DefaultDialogue);
        v("Home", Home);
        v("DialogueFX", DialogueFX);
    }

    std::optional<size_t> currentMission;  // index into Missions
    bool ArrivedAtDestination = true;
    float MissionCooldown = 1.0f;
    std::vector<std::string> playedDialogues;  // conversation keys shown in this run
    std::vector<std::string> eventQueue;       // announced mission keys not yet looked at

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool Interactable() const override { return ArrivedAtDestination; }
    Wiskara::Interaction::InteractType InteractType() const override {
        return Wiskara::Interaction::InteractType::Dialogue;
    }
    void Interact() override;

    void WalkHome();
    void StartMission();
    // One end action, as the talking path hands it over.
    void OnAction(const std::string& action);
    // The end-action text of a conversation: split at "&&" when it holds one.
    void OnEndAction(const std::string& endAction);
    const NPCSimpleMission* Current() const { return currentMission ? &Missions[*currentMission] : nullptr; }

protected:
    // The player's camera pitch while he faces this character.
    virtual float TalkPitch() const = 0;
    // The rows only some characters have; true when the action was theirs.
    virtual bool OnOwnAction(const griya::story::family::SimpleAction&) { return false; }

private:
    void WalkTo(engine::Transform* where);
    bool AgentArrived();
    void TakeUpQueued();
    void ShowMissionDialogue(const NPCSimpleMission& mission);
    void ShowDefaultDialogue();
    bool WasTalkedThrough(const NPCSimpleMission& mission) const;
    void Replay(const std::string& endAction);
    void TurnTowardsSpot();

    engine::ListenerId newListener_ = 0;
    MissionEventListener* listener_ = nullptr;
    engine::Ref<engine::Transform> destination_;
    bool walkingDirect_ = false;
};
