/*
 * Keeps the number of ambient people and cars in step with the graphics settings. Update compares
 * the settings with the last applied amounts, and a difference clears that kind and spawns it
 * afresh. SpawnKind claims a start waypoint in indexUsedPathStartPoint for each object it places,
 * and ClearKind gives the claims back. People and cars share this one list of claims.
 */
#include "world/traffic/PedestrianSpawner.h"

#include <algorithm>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "state/settings/GraphicsOptions.h"
#include "world/traffic/Pedestrian.h"
#include "world/traffic/PedestrianPath.h"

GRIYA_COMPONENT(PedestrianSpawner);

void PedestrianSpawner::Update() {
    if (!FollowSettings) return;
    const auto& options = griya::state::GraphicsOptions::Current();
    // The applied amounts start at -1, so a setting of 0 or more is applied on the first update.
    // While FollowSettings is on, an amount set directly that differs from the setting is replaced
    // at the next update.
    if (options.pedestrianAmount != appliedPeople_) SetPedestrianPeopleQuantity(options.pedestrianAmount);
    if (options.trafficAmount != appliedCars_) SetPedestrianCarQuantity(options.trafficAmount);
}

void PedestrianSpawner::SetPedestrianPeopleQuantity(int amount) {
    appliedPeople_ = amount;
    maxPedestrianPeopleAmount = amount;
    ClearKind(false);
    if (amount > 0) SpawnKind(false);
}

void PedestrianSpawner::SetPedestrianCarQuantity(int amount) {
    appliedCars_ = amount;
    maxPedestrianCarAmount = amount;
    ClearKind(true);
    if (amount > 0) SpawnKind(true);
}

// Nothing is cleared first, so this adds to what is already there: with 10 people alive and a
// maximum of 10 there may be 20 afterwards.
void PedestrianSpawner::DebugSpawnToMax() {
    SpawnKind(false);
    SpawnKind(true);
}

int PedestrianSpawner::GetUniqueRandomIndex(const PedestrianPath& path) const {
    const int count = path.transform().childCount();
    std::vector<int> candidates;
    for (int i = 0; i < count; ++i) {
        // A claim counts for its own path, so waypoint 2 of one path does not block waypoint 2 of
        // another. With four waypoints and 1 and 3 claimed, the draw is between 0 and 2.
        const bool used = std::any_of(indexUsedPathStartPoint.begin(), indexUsedPathStartPoint.end(),
                                      [&](const StartPointPathUsed& u) { return u.indexPath == &path && u.indexUsed == i; });
        if (!used) candidates.push_back(i);
    }
    if (candidates.empty()) return -1;
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void PedestrianSpawner::SpawnKind(bool cars) {
    auto& templates = cars ? carTemplates : peopleTemplates;
    auto& paths = cars ? pathCar : pathPeople;
    auto& live = cars ? pedestrianCar : pedestrianPeople;
    engine::Transform* parent = cars ? parentPedestrianCar.get() : parentPedestrianPeople.get();
    const int cap = cars ? maxPedestrianCarAmount : maxPedestrianPeopleAmount;
    if (templates.empty() || paths.empty()) return;
    for (int n = 0; n < cap; ++n) {
        const auto& tmpl = templates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(templates.size())))];
        PedestrianPath* path = paths[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(paths.size())))].get();
        // An empty path entry uses up this turn, so the pass makes one fewer.
        if (!path) continue;
        const int index = GetUniqueRandomIndex(*path);
        if (index < 0) {
            engine::Log::Warning("All indices are used for the given indexPath.");
            return;
        }
        engine::GameObject* go = engine::content::Instantiate(tmpl, parent ? parent : &transform());
        Pedestrian* p = go ? go->GetComponent<Pedestrian>() : nullptr;
        if (!p) {
            engine::Log::Error("PedestrianSpawner: a template without a Pedestrian");
            if (go) engine::Destroy(go);
            return;
        }
        indexUsedPathStartPoint.push_back({path, index, p});
        p->Setup(*path, index);
        live.emplace_back(p);
    }
}

void PedestrianSpawner::ClearKind(bool cars) {
    auto& live = cars ? pedestrianCar : pedestrianPeople;
    for (auto& p : live)
        if (p) engine::Destroy(&p->gameObject());
    // Must run before live is cleared, because claims are matched against it. Matching by owner
    // keeps the other kind's claims, and a claim whose pedestrian is already gone is dropped as
    // well.
    std::erase_if(indexUsedPathStartPoint, [&](const StartPointPathUsed& u) {
        return !u.owner || std::any_of(live.begin(), live.end(), [&](auto& p) { return p == u.owner; });
    });
    live.clear();
}
