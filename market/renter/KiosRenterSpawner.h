#pragma once
// Sends a brand renter every SpawnRate seconds (180 - 150 t, t the market's clamped interest)
// to a free wait point; the brand's tier is drawn by weights that shift with interest, and
// the tier fixes the price limits and the rent length. At most one renter per wait point.
#include <array>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/content/Asset.h"
#include "engine/content/Prefab.h"
#include "market/kios/KiosInfo.h"

class PasarBuilding;
class KostRenter;

struct KiosRenterNPCInfo {
    engine::content::Prefab NPC;
    engine::content::Asset<KiosInfo> Kios;
    float MaxWaitTime = 60.0f;
    template <class V>
    void Visit(V& v) {
        v("NPC", NPC);
        v("Kios", Kios);
        v("MaxWaitTime", MaxWaitTime);
    }
};

struct RenterTierValues {
    float chanceLow, chanceHigh;  // weight at t = 0 and t = 1
    float priceLow, priceHigh;    // factors of GENERAL_RENT_PRICE_MAX
    float rentTime;
};

class KiosRenterSpawner : public engine::Behaviour {
public:
    static constexpr int GENERAL_RENT_PRICE_MAX = 10000000;
    static constexpr int RENT_TIME_MIN = 1, RENT_TIME_MAX = 20;
    static const std::array<RenterTierValues, 5> TIERS;

    std::vector<KiosRenterNPCInfo> kios;
    std::vector<engine::Ref<engine::Transform>> SpawnPoints;
    std::vector<engine::Ref<engine::Transform>> WaitPoints;
    float SpawnRate = 5.0f;
    engine::Ref<PasarBuilding> Rezar;
    bool Unlocked = false;

    template <class V>
    void Visit(V& v) {
        v("kios", kios);
        v("SpawnPoints", SpawnPoints);
        v("WaitPoints", WaitPoints);
        v("SpawnRate", SpawnRate);
        v("Rezar", Rezar);
        v("Unlocked", Unlocked);
    }

    float SpawnTime = 0.0f;

    void Start() override;
    void Update() override;
    // One attempt; the renter made, or null.
    KostRenter* Spawn();
    KostRenter* ForceSpawnOnce() { return Spawn(); }
    void ToggleUnlocked(bool unlocked);

    // The clamped interest t in 0..1.
    float InterestT() const;
    static std::array<float, 5> TierWeights(float t);
    static KiosTier DrawTier(float t, float r);
    static int LowPrice(KiosTier tier);
    static int HighPrice(KiosTier tier);
    static int RentDays(KiosTier tier, float t);
    static float SpawnRateFor(float t) { return 180.0f - 150.0f * t; }
};
