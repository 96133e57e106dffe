#pragma once
// The scene's mission director. When the tracker announces a mission this controller lists,
// it stages it: characters walk to their spots with their quest markers, scene objects hide,
// the start action runs, and a talk to the quest character (or a trigger area, a used object,
// a talk to a cutscene character) starts the mission's conversation or cutscene. The end
// actions of a mission conversation ("COMPLETE&SPAWN&givemoney_500") complete the mission
// five frames later, spawn objects, give or take items and money, run the scene's bindings
// and unlock features. Missions the game state already satisfies (days passed, rooms built
// or upgraded, counters reached) complete by themselves when announced and whenever one of
// seven event families is registered. After a restart the tracker announces the current
// missions again: a mission whose conversation was shown gets its spawns and MidAction back,
// one still at progress 0 is staged again from the start.
//
// Content faults (an item key no item has, a money condition without an amount, "Unlock"
// without a feature, a room address no room has, a conversation without dialogues) are
// error lines: the term is skipped and the condition is false.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/dialogue/DialogueCondition.h"
#include "core/missions/MissionInfo.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "story/hooks/CutsceneInteractObject.h"
#include "story/hooks/CutsceneTriggerArea.h"
#include "story/missions/SceneBinding.h"
#include "story/npc/QuestNPC.h"

namespace Solvane::Gameplay::Cutscenes {
enum class CutsceneTrigger { TriggerCollider = 0, InteractObject = 1, InteractNPC = 2 };
}

namespace Solvane::Gameplay::Missions {

enum class GameMissionType { Dialogue = 0, Cutscene = 1 };

struct MissionAdditionalNPCPosition {
    engine::Ref<QuestNPC> NPC;
    engine::Ref<engine::Transform> Position;
    template <class V>
    void Visit(V& v) {
        v("NPC", NPC);
        v("Position", Position);
    }
};

// One staged mission as the designer writes it; conversations and cutscenes by content key.
struct MissionControllerInfo {
    std::string Mission;  // the mission definition's key
    GameMissionType Type = GameMissionType::Dialogue;
    engine::Ref<QuestNPC> NpcDialogueTarget;
    Cutscenes::CutsceneTrigger TriggerType = Cutscenes::CutsceneTrigger::TriggerCollider;
    engine::Ref<Cutscenes::CutsceneInteractObject> InteractObject;
    engine::Ref<engine::Transform> NpcDialoguePosition;
    engine::Ref<Cutscenes::CutsceneTriggerArea> TriggerArea;
    engine::Ref<QuestNPC> CutsceneNPCTrigger;
    std::string Dialogue;  // content/dialogue key
    std::string Cutscene;  // content/timelines key
    bool CrossSceneSpawn = false;
    engine::Ref<engine::GameObject> ObjectToSpawn;
    std::vector<engine::Ref<engine::GameObject>> DisabledObjects;
    std::vector<MissionAdditionalNPCPosition> OtherNPC;
    std::string MidAction;
    std::string StartAction;

    template <class V>
    void Visit(V& v) {
        v("Mission", Mission);
        v("Type", Type);
        v("NpcDialogueTarget", NpcDialogueTarget);
        v("TriggerType", TriggerType);
        v("InteractObject", InteractObject);
        v("NpcDialoguePosition", NpcDialoguePosition);
        v("TriggerArea", TriggerArea);
        v("CutsceneNPCTrigger", CutsceneNPCTrigger);
        v("Dialogue", Dialogue);
        v("Cutscene", Cutscene);
        v("CrossSceneSpawn", CrossSceneSpawn);
        v("ObjectToSpawn", ObjectToSpawn);
        v("DisabledObjects", DisabledObjects);
        v("OtherNPC", OtherNPC);
        v("MidAction", MidAction);
        v("StartAction", StartAction);
    }
};

class GameMissionController : public engine::Behaviour {
public:
    struct GameMissionActionBinding {
        std::string ActionKey;
        griya::story::SceneBinding Action;
        template <class V>
        void Visit(V& v) {
            v("ActionKey", ActionKey);
            v("Action", Action);
        }
    };
    struct MissionCrossSpawnInfo {
        std::string Mission;
        engine::Ref<engine::GameObject> ObjectToSpawn;
        template <class V>
        void Visit(V& v) {
            v("Mission", Mission);
            v("ObjectToSpawn", ObjectToSpawn);
        }
    };
    struct MissionUnlockInfo {
        std::string UnlockKey;
        // Told whether the feature is unlocked; Objects follow the same flag.
        engine::Event<bool> Callbacks;
        std::vector<engine::Ref<engine::GameObject>> Objects;
        template <class V>
        void Visit(V& v) {
            v("UnlockKey", UnlockKey);
            v("Objects", Objects);
        }
    };

    // Event families whose registration re-tests every current mission.
    static constexpr const char* kRetestFamilies[] = {"Room_Build", "Room_Upgrade",  "Furniture_Buy", "Day_Passed",
                                                      "Food_Serve", "Tenant_Accept", "Kavling_Unlock"};
    static constexpr const char* kDialoguePlayed = "DialoguePlayed";
    static constexpr int kCompleteFrames = 5;
    static constexpr float kTurnBackSeconds = 0.3f;

    std::vector<MissionControllerInfo> Missions;
    std::vector<GameMissionActionBinding> Actions;
    std::vector<MissionCrossSpawnInfo> CrossSpawns;
    std::vector<MissionUnlockInfo> Unlocks;

    template <class V>
    void Visit(V& v) {
        v("Missions", Missions);
        v("Actions", Actions);
        v("CrossSpawns", CrossSpawns);
        v("Unlocks", Unlocks);
    }

    // Objects hidden by staged missions with whether each was active; one list for all of
    // this controller's missions, restored whole when any of them completes.
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> LastDisabledObjects;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void TryUnlock(const std::string& featureName, bool saveData);
    void RaiseAction(const std::string& key);
    void OnAction(const std::string& key);
    // The end action of a mission conversation, term by term.
    void OnEndAction(const std::string& action, size_t entry);
    void StartDialogue(const std::string& dialogue, size_t entry);
    void StartCutscene(const std::string& cutscene, size_t entry);
    Dialogue::ConditionValues PrepareConditions(const std::vector<std::string>& conditions) const;
    static bool HasCheckPoint(const std::string& key);
    static int GetCheckPointCount(const std::string& key);

    // Completes the mission when the game state already satisfies its tag; true when it did.
    bool TryAutoComplete(const MissionInfo& mission);

private:
    void OnMissionNew(const MissionInfo& mission);
    void OnEventRegistered(const std::string& key);
    void Stage(size_t entry);
    void ArmTrigger(engine::Event<>& event, const engine::Object* source, size_t entry);
    void StartListener(size_t entry);
    void RestoreDisabledObjects();
    void CompleteLater(const std::string& missionKey);
    bool DialoguePlayed(const std::string& missionKey) const;

    engine::ListenerId newListener_ = 0;
    engine::ListenerId eventListener_ = 0;
    // The listener this controller added to each trigger it armed, replaced when re-armed.
    std::map<const engine::Object*, engine::ListenerId> armed_;
};

}  // namespace Solvane::Gameplay::Missions

template <>
struct engine::data::EnumNames<Solvane::Gameplay::Missions::GameMissionType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Dialogue", 0}, {"Cutscene", 1}};
        return n;
    }
};
template <>
struct engine::data::EnumNames<Solvane::Gameplay::Cutscenes::CutsceneTrigger> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"TriggerCollider", 0}, {"InteractObject", 1}, {"InteractNPC", 2}};
        return n;
    }
};
