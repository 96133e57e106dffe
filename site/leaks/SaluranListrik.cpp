/*
 * Keeps the shorts of one electrical line. SpawnKonslet places a marker and lists it, KonsletFixed
 * unlists and destroys it, and UpdateBoolKonslet derives isKonslet from what is left. OnAnyKonslet
 * is raised for every short added, OnFixedAllKonslet when a refresh finds none.
 */
#include "site/leaks/SaluranListrik.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "site/leaks/RepairMarkers.h"

GRIYA_COMPONENT(SaluranListrik);

bool SaluranListrik::SpawnKonslet() {
    // Markers destroyed elsewhere leave empty references, which would otherwise use up the cap.
    std::erase_if(currentKonslet, [](const auto& r) { return !r; });
    if (static_cast<int>(currentKonslet.size()) >= maxKonsletActive) return false;
    const engine::content::Prefab* prefab = GetRandomKonslet();
    // This draw only tests for an area; GetKonsletPosition draws again and may pick a different
    // one.
    if (!prefab || !prefab->valid() || !GetRandomArea()) return false;
    engine::GameObject* made =
        engine::content::Instantiate(*prefab, GetKonsletPosition(), engine::math::Identity(), parentKonslet.get());
    auto* marker = made ? made->GetComponent<Interactable_Konslet>() : nullptr;
    if (!marker) {
        // A copy without the marker component could not be repaired, so it is removed again.
        if (made) engine::Destroy(made);
        return false;
    }
    marker->saluranListrik = engine::Ref<SaluranListrik>(this);
    currentKonslet.emplace_back(marker);
    isKonslet = true;
    OnAnyKonslet.Invoke();
    return true;
}

void SaluranListrik::KonsletFixed(Interactable_Konslet* konslet) {
    std::erase_if(currentKonslet, [&](const auto& r) { return !r || r.get() == konslet; });
    if (konslet) engine::Destroy(&konslet->gameObject());
    UpdateBoolKonslet();
}

void SaluranListrik::UpdateBoolKonslet() {
    // A destroyed marker can still exist for a while, so one awaiting destruction no longer counts
    // as a short.
    std::erase_if(currentKonslet, [](const auto& r) { return !r || r->IsDestroyPending(); });
    isKonslet = !currentKonslet.empty();
    if (!isKonslet) OnFixedAllKonslet.Invoke();
}

SpawnArea* SaluranListrik::GetRandomArea() const {
    if (areaKonslet.empty()) return nullptr;
    return areaKonslet[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(areaKonslet.size())))].get();
}

engine::Vec3 SaluranListrik::GetKonsletPosition() const {
    SpawnArea* area = GetRandomArea();
    return area ? area->GetRandomPositionInArea() : transform().position();
}

const engine::content::Prefab* SaluranListrik::GetRandomKonslet() const {
    if (konsletPrefabs.empty()) return nullptr;
    return &konsletPrefabs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(konsletPrefabs.size())))];
}
