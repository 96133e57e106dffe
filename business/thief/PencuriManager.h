#pragma once
// Sends thieves after a rich landlord: while the player stands inside this object's trigger
// volume, every tick (a whole number of seconds drawn from intervalSpawn) with more than
// 500,000 money makes a thief from the template, at most maxNpcSpawn alive at once. Every
// tick starts the next one, whatever it found, so a player who gets rich later still meets
// thieves. A thief counts from its making until it switches itself off.
//
// The volume is the trigger collider on this object. Besides its enter and exit events, the
// player's place is checked against the volume's bounds each frame: a player standing deep
// inside a large volume gets no contact from the physics, yet is inside.
#include <cstdint>

#include "business/thief/NpcPencuri.h"
#include "engine/base/Component.h"
#include "tenants/fsm/NpcTimer.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

class PencuriManager : public engine::Behaviour {
public:
    static constexpr int64_t kMoneyThreshold = 500000;

    int32_t maxNpcSpawn = 3;
    engine::Ref<NpcPencuri> templateNpcPencuri;  // the template (kept switched off in the scene)
    engine::Ref<engine::Transform> posisiSpawn;
    RangeInt32 intervalSpawn{15, 45};

    template <class V>
    void Visit(V& v) {
        v("maxNpcSpawn", maxNpcSpawn);
        v("templateNpcPencuri", templateNpcPencuri);
        v("posisiSpawn", posisiSpawn);
        v("intervalSpawn", intervalSpawn);
    }

    int32_t currentNpcInScene = 0;
    bool isPlayerInRadius = false;
    griya::npc::NpcTimer ctsSpawn;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void Initialize() {
        currentNpcInScene = 0;
        isPlayerInRadius = false;
    }
    // Money above the threshold (exactly 500,000 is not enough).
    static bool CheckPlayerMoney();
    // One tick's spawn, when there is room and the player is inside; the made thief or null.
    NpcPencuri* SpawnMaling();
    void DelayRandomSpawnMaling();

private:
    static bool IsPlayer(const engine::Collider* other);
};
