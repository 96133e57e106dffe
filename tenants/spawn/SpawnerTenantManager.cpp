/*
 * Spawns tenants on a timer that re-arms itself after each wait, from enable until disable. Each
 * round passes the gates of SpawnTenant(), picks single or couple, then builds the party from the
 * template through Make and CanMake at a random point of the counter. The counter comes from the
 * queue manager on enable, while the site, if not set yet, is looked up when a spawn is attempted.
 * Queue length and free rooms then decide the range for later waits.
 */
#include "tenants/spawn/SpawnerTenantManager.h"

#include "site/kost/KostRating.h"

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "tenants/counter/Loket.h"
#include "tenants/npc/Tenant.h"
#include "tenants/npc/TenantRandomizer.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "tenants/services/TenantPlaces.h"

GRIYA_COMPONENT(SpawnerTenantManager);

void SpawnerTenantManager::OnEnable() {
    if (tenantNgantriManager) loket = tenantNgantriManager->GetComponent<Loket>();
    RandomTimeSpawn();
}

void SpawnerTenantManager::OnDisable() { ctsSpawn.Cancel(); }

void SpawnerTenantManager::RandomTimeSpawn() {
    // The upper bound is exclusive, as the index draw in RandomSpawnPosition relies on: a range of
    // 4 to 8 waits 4, 5, 6 or 7 seconds.
    const int seconds = engine::Random::Range(static_cast<int>(currentRateSpawnNpc.x), static_cast<int>(currentRateSpawnNpc.y));
    // Everything arrives as a parameter because the coroutine outlives this temporary lambda;
    // parameters are copied into its frame, captures would dangle.
    [](SpawnerTenantManager* s, int ms, engine::CancellationToken token) -> engine::Task<bool> {
        co_await engine::Delay(ms, token);
        s->SpawnTenant();
        // Draws the next wait before the rate is updated, so a new range first counts in the wait
        // after that one.
        s->RandomTimeSpawn();
        s->CalculateSpawnRate();
        co_return true;
    }(this, seconds * 1000, ctsSpawn.Restart(destroyCancellationToken()))
        .Forget();
}

void SpawnerTenantManager::SpawnTenant() {
    // These gates apply only here; calling SpawnTenant(bool) directly skips them.
    if (!loket || !loket->Unlocked() || loket->isLoketTutup) return;
    const int queued = tenantNgantriManager ? tenantNgantriManager->JumlahAntrian() : 0;
    if (queued >= jumlahMaksimalSpawn) return;
    if (isOnlySpawnAtRating5 && KostRating::Rating < 5) return;
    const int p = engine::Random::Range(1, 101);
    // With at most three unlocked rooms in the first plot it is an even draw; beyond that p runs
    // from 1 to 100, so a chance of 10 gives couples for 1 to 10, one in ten.
    if (JumlahRuangKostUnlock() <= 3) SpawnTenant(engine::Random::Range(0, 2) == 1);
    else SpawnTenant(p <= chanceTenantCouple);
}

int SpawnerTenantManager::JumlahRuangKostUnlock() const {
    if (!kavlingManager) return 0;
    auto plots = kavlingManager->Kavlings();
    // Only the first plot counts here, unlike GetJumlahKamarKosong, which goes through them all.
    if (plots.empty() || !plots.front()) return 0;
    int n = 0;
    for (TenantRoom* r : plots.front()->Kost())
        if (r && r->Unlocked()) ++n;
    return n;
}

int SpawnerTenantManager::GetJumlahKamarKosong() const {
    if (!kavlingManager) return 0;
    int n = 0;
    for (TenantPlot* plot : kavlingManager->Kavlings()) {
        if (!plot || plot->UnlockedCount() <= 0) continue;
        for (TenantRoom* r : plot->Kost())
            if (r && r->Unlocked() && !r->Occupied()) ++n;
    }
    return n;
}

void SpawnerTenantManager::CalculateSpawnRate() {
    const int queued = tenantNgantriManager ? tenantNgantriManager->JumlahAntrian() : 0;
    // Equality already slows it: 3 queued for 3 free rooms is slow, 2 queued is fast, and no free
    // rooms is slow even with an empty line.
    currentRateSpawnNpc = queued >= GetJumlahKamarKosong() ? slowRateSpawn : fastRateSpawn;
}

engine::Transform* SpawnerTenantManager::RandomSpawnPosition() const {
    if (!loket || loket->TenantSpawnPoints.empty()) return nullptr;
    const auto& pts = loket->TenantSpawnPoints;
    return pts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pts.size())))].get();
}

Tenant* SpawnerTenantManager::Make(engine::Transform* at) {
    auto& lib = engine::content::PrefabLibrary::Shared();
    engine::GameObject* go = engine::content::Instantiate(lib.Get(tenantTemplate), at->position(), at->rotation(),
                                                          TenantParent.get());
    if (!go) return nullptr;
    go->SetActive(true);
    return go->GetComponent<Tenant>();
}

namespace {
// Whether the template can give a tenant of this gender a name and a model.
bool CanMake(const engine::GameObject& probe, bool isMale, std::string& missing) {
    const auto* t = probe.GetComponent<Tenant>();
    if (!t) {
        missing = "no Tenant";
        return false;
    }
    if ((isMale ? t->nameListMale : t->nameListFemale).empty()) {
        missing = isMale ? "nameListMale" : "nameListFemale";
        return false;
    }
    // The randomizer is optional: without it, names alone are enough.
    const auto* r = probe.GetComponent<TenantRandomizer>();
    if (r && (isMale ? r->MaleSkins : r->FemaleSkins).empty()) {
        missing = isMale ? "MaleSkins" : "FemaleSkins";
        return false;
    }
    return true;
}
}  // namespace

void SpawnerTenantManager::SpawnTenant(bool isCouple) {
    // Until the site is set, both room counts return 0.
    if (!kavlingManager && Instance::Has<TenantSite>()) kavlingManager = Instance::Get<TenantSite>();
    engine::Transform* at = RandomSpawnPosition();
    if (!at) {
        engine::Log::Warning("SpawnerTenantManager: no spawn point, nothing spawned");
        return;
    }
    auto& lib = engine::content::PrefabLibrary::Shared();
    if (!lib.Find(tenantTemplate)) {
        engine::Log::Warning("SpawnerTenantManager: no tenant template \"" + tenantTemplate + "\", nothing spawned");
        return;
    }
    Tenant* lead = Make(at);
    std::string missing;
    if (!lead || !CanMake(lead->gameObject(), true, missing)) {
        engine::Log::Warning("SpawnerTenantManager: tenant template has no " + missing + ", nothing spawned");
        if (lead) engine::Runtime::Current().Destroy(&lead->gameObject());
        return;
    }
    if (!isCouple) {
        // A single tenant is a party of one, so the list holds at least the tenant itself.
        lead->tenantListCouple = {engine::Ref<Tenant>(lead)};
        lead->isCouple = false;
        lead->GenerateNewData(true, kavlingManager.get());
        lead->ChangeStateToAntriLoket();
        lead->ToggleVisual(!DisableAllTenantVisuals);
        return;
    }
    Tenant* partner = Make(at);
    // A couple is all or nothing: if the partner fails, the lead made above is destroyed too.
    if (!partner || !CanMake(partner->gameObject(), false, missing)) {
        engine::Log::Warning("SpawnerTenantManager: tenant template has no " + missing + ", nothing spawned");
        engine::Runtime::Current().Destroy(&lead->gameObject());
        if (partner) engine::Runtime::Current().Destroy(&partner->gameObject());
        return;
    }
    lead->GenerateNewData(true, kavlingManager.get());
    partner->GenerateTenantData(false);
    lead->ChangeStateToAntriLoket();
    // Both partners get the same two-entry list with the lead first.
    std::vector<engine::Ref<Tenant>> party{engine::Ref<Tenant>(lead), engine::Ref<Tenant>(partner)};
    lead->isCouple = partner->isCouple = true;
    lead->tenantListCouple = party;
    partner->tenantListCouple = party;
    partner->ChangeStateToStateCoupleIkutNgantri();
    lead->ToggleVisual(!DisableAllTenantVisuals);
    partner->ToggleVisual(!DisableAllTenantVisuals);
}
