/*
 * Decides whether, where and what rubbish appears, and keeps the lists that count it. RandomSpawn
 * draws an admitting area, the area draws one of its active spawners, and the spawner draws floor
 * or wall, takes a template from the manager and has a SpawnArea box copy it. The new piece enters
 * the lists of its spawner, its area and the manager; its cleaned callback leads to
 * OnRubbishCleaned, which undoes all three. Spawners reach the manager through Main(), so its
 * Awake has to run before they can spawn.
 */
#include "site/rubbish/RubbishManager.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "site/rubbish/InteractableRubbish.h"

GRIYA_COMPONENT(RubbishSpawnArea);
GRIYA_COMPONENT(RubbishSpawner);
GRIYA_COMPONENT(RubbishArea);
GRIYA_COMPONENT(RubbishManager);

namespace {
// Also drops references whose piece is gone, so each removal tidies the list; with a null piece
// that is all it does.
void Erase(std::vector<engine::Ref<InteractableRubbish>>& list, const InteractableRubbish* piece) {
    std::erase_if(list, [&](const engine::Ref<InteractableRubbish>& r) { return !r || r.get() == piece; });
}
int Live(const std::vector<engine::Ref<InteractableRubbish>>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& r) { return bool(r); }));
}
}  // namespace

// ---- spawner ----

bool RubbishSpawner::IsAbleToSpawn() const {
    RubbishManager* manager = RubbishManager::Main();
    return manager && Live(rubbishSpawned) < maxActiveRubbish && manager->IsAbleToSpawnRubbish(this);
}

// success turns true only at the very end, so every early return reports a failed try to
// SpawnInRandomSpawner, which then draws again.
void RubbishSpawner::Spawn(bool& success) {
    success = false;
    if (!IsAbleToSpawn()) return;
    RubbishManager* manager = RubbishManager::Main();
    // The chance is the floor share: at 0.7 a draw of 0.5 gives floor and a draw of 0.8 gives
    // wall.
    const bool isFloor = chanceRubbishTypeIsFloor > engine::Random::Value();
    int32_t index = 0;
    const RubbishTemplate* pick = manager->GetRandomTemplate(isFloor, index);
    SpawnArea* box = RubbishSpawnArea_ ? RubbishSpawnArea_->GetSpawnArea(isFloor) : nullptr;
    if (!pick || !box) return;
    engine::GameObject* made = box->SpawnObject(pick->Prefab, pick->WallPosition, true);
    if (!made) return;
    auto* piece = made->GetComponent<InteractableRubbish>();
    if (!piece) {
        // SpawnObject has already recorded the point, so it must be given back here or it would
        // keep blocking its surroundings with no piece on it.
        box->ReleasePosition(box->spawnedPositions.back());
        engine::Destroy(made);
        return;
    }
    made->transform().SetParent(&transform(), true);
    // Has to be set before AddRubbish, which finds the area through it; without it the piece would
    // count for the scene but not for its area.
    piece->rubbishSpawner = engine::Ref<RubbishSpawner>(this);
    piece->spawnedIn = engine::Ref<SpawnArea>(box);
    // SpawnObject appends the point it used, so the last entry belongs to this piece as long as
    // nothing else spawns from the box in between.
    piece->spawnPoint = box->spawnedPositions.back();
    piece->Set([spawner = engine::Ref<RubbishSpawner>(this)](InteractableRubbish* p) {
        if (spawner) spawner->OnRubbishCleaned(p);
    }, piece->TemplateIndex);
    rubbishSpawned.emplace_back(piece);
    manager->AddRubbish(piece);
    success = true;
}

void RubbishSpawner::OnRubbishCleaned(InteractableRubbish* piece) {
    if (RubbishManager* manager = RubbishManager::Main()) manager->RemoveRubbish(piece);
    Erase(rubbishSpawned, piece);
    if (piece && piece->spawnedIn) piece->spawnedIn->ReleasePosition(piece->spawnPoint);
}

// ---- area ----

bool RubbishArea::SpawnInRandomSpawner() {
    std::vector<RubbishSpawner*> active;
    for (const auto& s : rubbishSpawners)
        if (s && s->gameObject().activeInHierarchy()) active.push_back(s.get());
    if (active.empty()) return false;
    // A try can fail because the spawner is full, lacks a box or finds no free point, and the same
    // spawner may be drawn again. Each try may itself test 99 points, so a call can cost up to
    // 9900 draws.
    for (int i = 0; i < 100; ++i) {
        bool ok = false;
        active[engine::Random::Range(0, static_cast<int>(active.size()))]->Spawn(ok);
        if (ok) return true;
    }
    return false;
}

// ---- manager ----

RubbishManager* RubbishManager::Main() {
    return Instance::Has<RubbishManager>() ? Instance::Get<RubbishManager>() : nullptr;
}

void RubbishManager::Awake() { Instance::Set(this); }

RubbishArea* RubbishManager::GetRandomRubbishArea() const {
    std::vector<RubbishArea*> active;
    for (const auto& a : rubbishAreas)
        if (a && a->isAreaActive) active.push_back(a.get());
    if (active.empty()) return nullptr;
    return active[engine::Random::Range(0, static_cast<int>(active.size()))];
}

RubbishArea* RubbishManager::GetRubbishArea(const RubbishSpawner* spawner) const {
    for (const auto& a : rubbishAreas) {
        if (!a) continue;
        for (const auto& s : a->rubbishSpawners)
            if (s.get() == spawner) return a.get();
    }
    engine::Log::Error("ERROR GA KETEMU");
    return nullptr;
}

bool RubbishManager::IsAbleToSpawnRubbish(const RubbishSpawner* spawner) const {
    RubbishArea* area = GetRubbishArea(spawner);
    return area && area->Admits() && IsAbleToSpawnRubbish();
}

void RubbishManager::RandomSpawn() {
    if (!IsAbleToSpawnRubbish()) return;
    for (int i = 0; i < 100; ++i) {
        RubbishArea* area = GetRandomRubbishArea();
        if (!area) return;
        // The first admitting area ends the search even if its spawners place nothing, so a call
        // adds at most one piece and may add none.
        if (area->Admits()) {
            area->SpawnInRandomSpawner();
            return;
        }
    }
}

const RubbishTemplate* RubbishManager::GetRandomTemplate(bool isFloor, int32_t& index) const {
    const auto& list = isFloor ? floorRubbish : wallRubbish;
    if (list.empty()) return nullptr;
    index = engine::Random::Range(0, static_cast<int>(list.size()));
    // Points into the manager's own vector, so the result holds only until that list changes;
    // index is left untouched when the list is empty.
    return &list[static_cast<size_t>(index)];
}

void RubbishManager::AddRubbish(InteractableRubbish* piece) {
    if (!piece) return;
    if (piece->rubbishSpawner)
        if (RubbishArea* area = GetRubbishArea(piece->rubbishSpawner.get())) area->rubbishSpawned.emplace_back(piece);
    rubbishSpawned.emplace_back(piece);
    OnRubbishUpdated.Invoke();
}

void RubbishManager::RemoveRubbish(InteractableRubbish* piece) {
    if (!piece) return;
    if (piece->rubbishSpawner)
        if (RubbishArea* area = GetRubbishArea(piece->rubbishSpawner.get())) Erase(area->rubbishSpawned, piece);
    Erase(rubbishSpawned, piece);
    OnRubbishUpdated.Invoke();
}
