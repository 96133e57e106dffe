#pragma once
// The walk-in shopper service, one per scene (Instance). Every spawnRate seconds (x up to
// y - 1) it refreshes the market-closed flag from the building (closed while no kiosk has a
// renter) and places a shopper at a random street spawn point while the shoppers present
// (walk-ins and car shoppers alike) do not exceed the cap, so up to cap + 1 are present.
// Shoppers list and unlist themselves when enabled and disabled.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Object.h"
#include "engine/base/PerRun.h"
#include "engine/base/Task.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"
#include "market/shoppers/NpcPengunjung.h"
#include "market/shoppers/ShopperPoints.h"

class PasarBuilding;

class ManagerSpawnNpcPengunjung : public engine::Behaviour {
public:
    bool isPasarTutup = false;
    bool isDisableSpawner = false;
    int maxJumlahNpc = 100;
    int persenNpcSpawn = 100;
    std::vector<engine::Ref<engine::Transform>> listPosisiSpawn;
    engine::Ref<engine::Transform> parentSpawnNpc;
    std::vector<engine::Ref<engine::GameObject>> listNpcInScene;
    IntPair spawnRate{2, 6};
    engine::content::Prefab npcPengunjungTemplate;
    SharedVar<VarPasarBuilding> varPasarBuilding;
    engine::Ref<PasarBuilding> pasarBuilding;
    engine::CancellationTokenSource ctsTaskSpawnNpcPengunjung;

    template <class V>
    void Visit(V& v) {
        v("maxJumlahNpc", maxJumlahNpc);
        v("persenNpcSpawn", persenNpcSpawn);
        v("listPosisiSpawn", listPosisiSpawn);
        v("parentSpawnNpc", parentSpawnNpc);
        v("spawnRate", spawnRate);
        v("npcPengunjungTemplate", npcPengunjungTemplate);
        v("varPasarBuilding", varPasarBuilding);
        v("pasarBuilding", pasarBuilding);
    }

    // The scene's spawner, or null (one removed with its scene counts as none).
    static ManagerSpawnNpcPengunjung* Instance() { return instance_.get(); }

    void Awake() override;
    void Start() override;

    engine::Task<bool> TaskSpawnNpcPengunjung();
    void SpawnNpcPengunjung();
    void AddNpcToList(engine::GameObject* npc);
    void RemoveNpcFromList(engine::GameObject* npc);
    int GetMaxNpcPersen() const;
    bool GetAnyKiosOccupied() const;

    // The building the flag follows: the field, else the one filed in Instance.
    PasarBuilding* Building() const;
    // The last interval drawn (for tools and tests).
    int lastInterval = 0;

private:
    static inline engine::PerRun<engine::Ref<ManagerSpawnNpcPengunjung>> instance_;
};
