#pragma once
// Makes prospective tenants at the rental counter: a single male tenant, or a couple (a male
// lead who alone stands in the line and a female partner), on a repeating wait whose range
// slows down while the line is as long as the free rooms. Nothing spawns while the counter is
// locked or closed or the line is full. A template without names, models or spawn points
// spawns nothing and says so in the log.
#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "tenants/fsm/NpcTimer.h"

namespace engine {
class Transform;
}
class Loket;
class Tenant;
class TenantNgantriManager;
class TenantSite;

class SpawnerTenantManager : public engine::Behaviour {
public:
    bool isOnlySpawnAtRating5 = false;
    int jumlahMaksimalSpawn = 15;
    engine::Vec2 currentRateSpawnNpc{4, 8};
    engine::Vec2 slowRateSpawn{14, 35};
    engine::Vec2 fastRateSpawn{4, 8};
    std::string tenantTemplate;  // prefab key
    engine::Ref<TenantNgantriManager> tenantNgantriManager;
    engine::Ref<engine::Transform> TenantParent;
    int chanceTenantCouple = 10;
    bool DisableAllTenantVisuals = false;

    template <class V>
    void Visit(V& v) {
        v("isOnlySpawnAtRating5", isOnlySpawnAtRating5);
        v("jumlahMaksimalSpawn", jumlahMaksimalSpawn);
        v("slowRateSpawn", slowRateSpawn);
        v("fastRateSpawn", fastRateSpawn);
        v("tenantTemplate", tenantTemplate);
        v("tenantNgantriManager", tenantNgantriManager);
        v("TenantParent", TenantParent);
        v("chanceTenantCouple", chanceTenantCouple);
        v("DisableAllTenantVisuals", DisableAllTenantVisuals);
    }

    engine::Ref<Loket> loket;
    engine::Ref<TenantSite> kavlingManager;
    griya::npc::NpcTimer ctsSpawn;

    void OnEnable() override;
    void OnDisable() override;

    void SpawnTenant();
    void SpawnTenant(bool isCouple);
    void CalculateSpawnRate();
    int GetJumlahKamarKosong() const;
    int JumlahRuangKostUnlock() const;
    engine::Transform* RandomSpawnPosition() const;

private:
    void RandomTimeSpawn();
    Tenant* Make(engine::Transform* at);
};
