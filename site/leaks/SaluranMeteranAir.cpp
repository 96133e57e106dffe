/*
 * Spawns and tracks the leaks of one water line. currentBocor lists the markers and isBocor tells
 * whether there are any; the events let others, such as the water meter, follow. A repair comes
 * back from the marker through BocorFixed.
 */
#include "site/leaks/SaluranMeteranAir.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "site/leaks/RepairMarkers.h"

GRIYA_COMPONENT(SaluranMeteranAir);

bool SaluranMeteranAir::SpawnBocor() {
    std::erase_if(currentBocor, [](const auto& r) { return !r; });
    // With a cap of 2, a third leak is refused until one is repaired.
    if (static_cast<int>(currentBocor.size()) >= maxBocorActive) return false;
    const engine::content::Prefab* prefab = GetRandomBocor();
    if (!prefab || !prefab->valid() || !GetRandomArea()) return false;
    engine::GameObject* made =
        engine::content::Instantiate(*prefab, GetBocorPosition(), engine::math::Identity(), parentBocor.get());
    auto* marker = made ? made->GetComponent<Interactable_Bocor>() : nullptr;
    if (!marker) {
        if (made) engine::Destroy(made);
        return false;
    }
    // The marker reports its repair through this link; without it a won game would change nothing
    // here.
    marker->saluranMeteran = engine::Ref<SaluranMeteranAir>(this);
    currentBocor.emplace_back(marker);
    isBocor = true;
    // List and flag are already up to date when the listeners run.
    OnAnyBocor.Invoke();
    return true;
}

void SaluranMeteranAir::BocorFixed(Interactable_Bocor* bocor) {
    std::erase_if(currentBocor, [&](const auto& r) { return !r || r.get() == bocor; });
    if (bocor) engine::Destroy(&bocor->gameObject());
    UpdateBoolBocor();
}

void SaluranMeteranAir::UpdateBoolBocor() {
    std::erase_if(currentBocor, [](const auto& r) { return !r || r->IsDestroyPending(); });
    isBocor = !currentBocor.empty();
    // Raised on each refresh that finds no leak, even when there was none before.
    if (!isBocor) OnFixedAllBocor.Invoke();
}

SpawnArea* SaluranMeteranAir::GetRandomArea() const {
    if (areaBocor.empty()) return nullptr;
    return areaBocor[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(areaBocor.size())))].get();
}

engine::Vec3 SaluranMeteranAir::GetBocorPosition() const {
    SpawnArea* area = GetRandomArea();
    // An empty entry in the area list falls back to the line's own position.
    return area ? area->GetRandomPositionInArea() : transform().position();
}

const engine::content::Prefab* SaluranMeteranAir::GetRandomBocor() const {
    if (bocorPrefabs.empty()) return nullptr;
    // Points into bocorPrefabs, so it holds only while that list is unchanged.
    return &bocorPrefabs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(bocorPrefabs.size())))];
}
