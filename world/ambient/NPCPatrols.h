#pragma once
// The walker spawner: keeps up to MaxNPC townspeople walking between the walk points (the
// children of WalkPoints). At start it adds MaxNPC walkers, one every 2 s of game time;
// afterwards every walker that arrives is replaced by one at a random walk point. The cap is
// tested on NPCParent's children, which still hold an arriving walker in its last frame.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Routine.h"
#include "engine/content/Prefab.h"

class NPCPatrol;

class NPCPatrols : public engine::Behaviour {
public:
    // One walker kind: the template and the animator controllers (content keys) one of which
    // each walker of the kind gets.
    struct NPCAnim {
        engine::content::Prefab NPC;
        std::vector<std::string> TargetAnimations;
        template <class V>
        void Visit(V& v) {
            v("NPC", NPC);
            v("TargetAnimations", TargetAnimations);
        }
    };

    engine::Ref<engine::Transform> NPCParent;
    std::vector<NPCAnim> NPCs;
    int MaxNPC = 30;
    engine::Ref<engine::Transform> WalkPoints;

    template <class V>
    void Visit(V& v) {
        v("NPCParent", NPCParent);
        v("NPCs", NPCs);
        v("MaxNPC", MaxNPC);
        v("WalkPoints", WalkPoints);
    }

    static constexpr float kStartSpawnGap = 2.0f;

    void Start() override;

    // Adds one walker unless NPCParent already holds MaxNPC or more. Missing walk points or
    // kinds add nothing (with a warning).
    NPCPatrol* Spawn();
    void OnNPCArrived() { Spawn(); }

    // The walker count the cap is tested on.
    int WalkerCount() const;
    int WalkPointCount() const { return WalkPoints ? WalkPoints->childCount() : 0; }

private:
    engine::Routine SpawnAtStart();
    engine::Transform* Parent() { return NPCParent ? NPCParent.get() : &transform(); }
};
