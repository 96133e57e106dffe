/*
 * Drives shopper spawning with a routine that waits, reads the building and the head count, places
 * at most one shopper and starts itself again. Awake claims the static reference and Start checks
 * it, so a duplicate does not run a second routine. The head count comes from AddNpcToList and
 * RemoveNpcFromList, called from outside. Each round's token is linked to the destroy token, so
 * the chain ends with the component.
 */
#include "market/shoppers/ManagerSpawnNpcPengunjung.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "market/building/PasarBuilding.h"

GRIYA_COMPONENT(ManagerSpawnNpcPengunjung);

void ManagerSpawnNpcPengunjung::Awake() {
    if (auto* other = instance_.get(); other && other != this) {
        engine::Runtime::Current().Destroy(&gameObject());
        return;
    }
    instance_ = engine::Ref<ManagerSpawnNpcPengunjung>(this);
    // Shoppers sense only the scene's volumes (kiosks, escalator ends), never each other: a
    // crowd of a hundred would otherwise report every overlapping pair each step.
    const int npc = engine::LayerMask::NameToLayer("NPC");
    if (npc >= 0) engine::Physics::IgnoreLayerCollision(npc, npc, true);
}

PasarBuilding* ManagerSpawnNpcPengunjung::Building() const {
    if (auto* b = pasarBuilding.get()) return b;
    return ::Instance::Find<PasarBuilding>();
}

void ManagerSpawnNpcPengunjung::Start() {
    // A duplicate marked for destruction in Awake must not begin a second chain if its Start still
    // runs.
    if (instance_.get() != this) return;
    if (auto* set = varPasarBuilding.get()) set->pasarBuilding = Building();
    TaskSpawnNpcPengunjung().Forget();
}

engine::Task<bool> ManagerSpawnNpcPengunjung::TaskSpawnNpcPengunjung() {
    ctsTaskSpawnNpcPengunjung = engine::CancellationTokenSource::CreateLinkedTokenSource({destroyCancellationToken()});
    auto token = ctsTaskSpawnNpcPengunjung.Token();
    // The upper end is excluded, so the default pair 2 and 6 waits 2, 3, 4 or 5 seconds.
    lastInterval = engine::Random::Range(spawnRate.x, spawnRate.y);
    co_await engine::Delay(lastInterval * 1000, token);
    const PasarBuilding* building = Building();
    // Refreshed once per round, so a change in the building is noticed after at most one interval.
    // Shoppers already present read isPasarTutup and go home by it.
    isDisableSpawner = isPasarTutup = !(building && building->HasAnyKiosAssigned);
    if (GetMaxNpcPersen() >= static_cast<int>(listNpcInScene.size())) SpawnNpcPengunjung();
    TaskSpawnNpcPengunjung().Forget();
    co_return true;
}

void ManagerSpawnNpcPengunjung::SpawnNpcPengunjung() {
    if (isDisableSpawner) return;
    std::vector<engine::Transform*> points;
    for (const auto& p : listPosisiSpawn)
        if (auto* t = p.get()) points.push_back(t);
    if (points.empty() || !npcPengunjungTemplate.valid()) {
        engine::Log::Error("ManagerSpawnNpcPengunjung: no spawn point or no shopper template");
        return;
    }
    // The integer range leaves out its upper end, so the size itself is not drawn as an index.
    engine::Transform* point = points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
    engine::content::Instantiate(npcPengunjungTemplate, point->position(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                                 parentSpawnNpc.get());
}

void ManagerSpawnNpcPengunjung::AddNpcToList(engine::GameObject* npc) {
    if (!npc) return;
    // A second entry for the same shopper would inflate the head count and hold back spawning.
    for (const auto& r : listNpcInScene)
        if (r.get() == npc) return;
    listNpcInScene.emplace_back(npc);
}

void ManagerSpawnNpcPengunjung::RemoveNpcFromList(engine::GameObject* npc) {
    // Also drops references whose object is gone, which would otherwise keep counting towards the
    // cap.
    std::erase_if(listNpcInScene, [npc](const engine::Ref<engine::GameObject>& r) { return r.get() == npc || !r; });
}

int ManagerSpawnNpcPengunjung::GetMaxNpcPersen() const {
    if (persenNpcSpawn <= 0) return 0;
    // The fraction is cut off: 50 percent of 75 is 37.5 and gives 37.
    return static_cast<int>(static_cast<float>(persenNpcSpawn) / 100.0f * static_cast<float>(maxJumlahNpc));
}

bool ManagerSpawnNpcPengunjung::GetAnyKiosOccupied() const {
    const PasarBuilding* b = Building();
    return b && b->HasAnyKiosAssigned;
}
