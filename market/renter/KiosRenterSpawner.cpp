/*
 * Counts time while unlocked and, at each interval, tries to place one brand renter at a free wait
 * point. An attempt draws a tier from the market's interest, picks a brand at or below that tier,
 * and hands the new renter its price limits, patience and rent length before sending it walking.
 * The renter is created as a child of its wait point, and that parentage is what marks the point
 * as taken.
 */
#include "market/renter/KiosRenterSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "market/building/PasarBuilding.h"
#include "market/renter/KostRenter.h"

GRIYA_COMPONENT(KiosRenterSpawner);

// One row per tier, indexed by the KiosTier value, with fields in the order of RenterTierValues.
// The order must stay in step with the enum, since the lookups cast the tier straight to an index.
const std::array<RenterTierValues, 5> KiosRenterSpawner::TIERS = {{
    {0.7f, 0.02f, 0.15f, 0.45f, 0.6f},
    {0.19f, 0.1f, 0.25f, 0.55f, 0.75f},
    {0.1f, 0.4f, 0.3f, 0.75f, 1.0f},
    {0.01f, 0.3f, 0.45f, 0.9f, 0.75f},
    {0.0f, 0.18f, 0.5f, 1.0f, 0.6f},
}};

float KiosRenterSpawner::InterestT() const {
    auto* b = Rezar.get();
    return b ? std::clamp(b->CurrentInterest_01_Clamped, 0.0f, 1.0f) : 0.0f;
}

// Blends each weight linearly from its low to its high value. For the first tier at t = 0.5: 0.7 +
// (0.02 - 0.7) * 0.5 = 0.36.
std::array<float, 5> KiosRenterSpawner::TierWeights(float t) {
    std::array<float, 5> w{};
    for (size_t i = 0; i < TIERS.size(); ++i) w[i] = TIERS[i].chanceLow + (TIERS[i].chanceHigh - TIERS[i].chanceLow) * t;
    return w;
}

KiosTier KiosRenterSpawner::DrawTier(float t, float r) {
    const auto w = TierWeights(t);
    double total = 0.0;
    for (float x : w) total += x;
    // The draw is scaled by the total, so the weights need not add up to 1. At t = 0 and r = 0.75
    // the running sums are 0.7 and 0.89, so the second tier is taken.
    const double target = total * r;
    double sum = 0.0;
    size_t lastWeighted = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        sum += w[i];
        if (w[i] > 0.0f) lastWeighted = i;
        if (sum > target) return static_cast<KiosTier>(i);
    }
    // r = 1 walks past every tier; a tier without weight never comes.
    return static_cast<KiosTier>(lastWeighted);
}

// Tier1 has a low factor of 0.15, giving 1500000.
int KiosRenterSpawner::LowPrice(KiosTier tier) {
    return static_cast<int>(std::ceil(TIERS[static_cast<size_t>(tier)].priceLow * static_cast<float>(GENERAL_RENT_PRICE_MAX)));
}
int KiosRenterSpawner::HighPrice(KiosTier tier) {
    return static_cast<int>(std::ceil(TIERS[static_cast<size_t>(tier)].priceHigh * static_cast<float>(GENERAL_RENT_PRICE_MAX)));
}
int KiosRenterSpawner::RentDays(KiosTier tier, float t) {
    const float d = std::ceil(static_cast<float>(RENT_TIME_MAX - RENT_TIME_MIN) * t + static_cast<float>(RENT_TIME_MIN));
    return static_cast<int>(std::ceil(d * TIERS[static_cast<size_t>(tier)].rentTime));
}

void KiosRenterSpawner::Start() {
    // The SpawnRate from the component's data holds until the first interest change; from then on
    // the formula sets it.
    if (auto* b = Rezar.get()) b->OnInterestChanged.Add(this, [this](int) { SpawnRate = SpawnRateFor(InterestT()); });
}

void KiosRenterSpawner::Update() {
    if (!Unlocked) return;
    SpawnTime += engine::Time::deltaTime;
    if (SpawnTime >= SpawnRate) {
        Spawn();
        // Reset even when the attempt made no renter, so a full market is tried again only after
        // another whole interval.
        SpawnTime = 0.0f;
    }
}

void KiosRenterSpawner::ToggleUnlocked(bool unlocked) {
    Unlocked = unlocked;
    engine::Log::Info("Unlocking Kios Spawner");
}

KostRenter* KiosRenterSpawner::Spawn() {
    std::vector<engine::Transform*> free;
    for (auto& w : WaitPoints) {
        auto* point = w.get();
        if (!point) continue;
        bool taken = false;
        // A child already due for destruction no longer holds its point.
        for (auto* c : point->children()) taken = taken || !c->gameObject().IsDestroyPending();
        if (!taken) free.push_back(point);
    }
    if (free.empty() || kios.empty() || SpawnPoints.empty()) return nullptr;
    const float t = InterestT();
    const KiosTier tier = DrawTier(t, engine::Random::Value());
    std::vector<const KiosRenterNPCInfo*> candidates;
    for (const auto& k : kios)
        if (const KiosInfo* info = k.Kios.get(); info && static_cast<int>(info->Tier) <= static_cast<int>(tier))
            candidates.push_back(&k);
    // When no brand is at or below the drawn tier, every entry becomes a candidate, so the pick
    // below never faces an empty list.
    if (candidates.empty())
        for (const auto& k : kios) candidates.push_back(&k);
    const KiosRenterNPCInfo& pick = *candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    engine::Transform* spawn = SpawnPoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(SpawnPoints.size())))].get();
    engine::Transform* wait = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    if (!spawn) return nullptr;
    auto* go = engine::content::Instantiate(pick.NPC, spawn->position(), spawn->rotation(), wait);
    auto* renter = go ? go->GetComponent<KostRenter>() : nullptr;
    if (!renter) {
        engine::Log::Error("KiosRenterSpawner: template \"" + pick.NPC.key() + "\" has no renter");
        return nullptr;
    }
    // Prices and days follow the drawn tier, not the brand's own, so a low-tier brand can arrive
    // with a higher tier's budget.
    renter->HighRentPrice = HighPrice(tier);
    renter->LowRentPrice = LowPrice(tier);
    renter->MaxWaitTime = pick.MaxWaitTime;
    renter->SpawnPoint = engine::Ref<engine::Transform>(spawn);
    renter->TargetKios = pick.Kios.get();
    renter->RentDay = RentDays(tier, t);
    renter->WalkToDestination(wait);
    return renter;
}
