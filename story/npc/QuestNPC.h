#pragma once
// A story character: lives at Home, walks to the spots the mission director sends him to, and
// wears a quest marker (DialogueFX) that shows only while ShowQuestFX is set and he has arrived.
// He can be talked to only once arrived (never in the first second of a walk). Talking runs
// the mission behaviour the director put in OnInteract, else his own default conversation,
// whose end-action texts run the Actions bound to exactly that text.
// ToggleHasQuest sets HasQuest and tells OnQuestStateChanged; OnActiveStateChanged tells when
// the character's object is switched on (true) or off (false). The map shows a marker over
// him from these two (IMapMarkerSource: each of them also tells OnMarkerStateChanged).
#include <functional>
#include <string>
#include <vector>

#include "core/dialogue/DialogueCondition.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "state/interaction/IInteractable.h"
#include "state/npc/NPC.h"
#include "story/missions/SceneBinding.h"
#include "world/map/IMapMarkerSource.h"

class QuestNPC : public NPC, public Wiskara::Interaction::IInteractable, public IMapMarkerSource {
public:
    struct DialogueActionInfo {
        std::string ActionKey;
        griya::story::SceneBinding Callbacks;
        template <class V>
        void Visit(V& v) {
            v("ActionKey", ActionKey);
            v("Callbacks", Callbacks);
        }
    };

    // A walk to a spot closer than this leaves the character standing as he is.
    static constexpr float kNearEnough = 1.0f;
    static constexpr float kArrivalCoolDown = 1.0f;

    std::string Name;
    std::string DefaultDialogue;  // conversation key (content/dialogue)
    engine::Ref<engine::GameObject> DialogueFX;
    engine::Ref<engine::Transform> Home;
    std::vector<DialogueActionInfo> Actions;
    engine::Ref<engine::NavMeshAgent> agent;
    bool HasQuest = false;

    template <class V>
    void Visit(V& v) {
        NPC::Visit(v);
        v("Name", Name);
        v("DefaultDialogue", DefaultDialogue);
        v("DialogueFX", DialogueFX);
        v("Home", Home);
        v("Actions", Actions);
        v("agent", agent);
        v("HasQuest", HasQuest);
    }

    std::function<void()> OnInteract;  // the mission behaviour, set and cleared by the director
    engine::Ref<engine::Transform> Destination;
    bool Arrived = true;
    float CoolDown = kArrivalCoolDown;
    bool ShowQuestFX = false;

    engine::Event<bool> OnQuestStateChanged;
    engine::Event<bool> OnActiveStateChanged;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    void WalkTo(engine::Transform* destination);
    void WalkHome() { WalkTo(Home.get()); }
    void ToggleHasQuest(bool hasQuest);
    void RefreshQuestFX();

    bool Interactable() const override { return Arrived; }
    std::string InteractLabel() const override { return Name; }
    void Interact() override;
    bool WantsMarker() const override { return HasQuest; }

protected:
    // Shows DefaultDialogue with the default callbacks and these extra condition values.
    void ShowDefaultDialogue(const Solvane::Gameplay::Dialogue::ConditionValues& conditions);
    void RunActions(const std::string& actionText);

private:
    bool walkingDirect_ = false;  // no agent on a navigation mesh: he steps straight there
};
