#pragma once
// A water line of a plot. SpawnBocor places one leak marker on the top face of a random box
// while fewer than maxBocorActive are present (a cap of 0: never); a repaired marker is
// destroyed, and when none is left OnFixedAllBocor is raised. Markers are never saved.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"
#include "site/kost/IWaterPump.h"
#include "world/spawn/SpawnArea.h"

class Interactable_Bocor;

class SaluranMeteranAir : public engine::Behaviour, public IWaterPump {
public:
    int32_t maxBocorActive = 0;
    std::vector<engine::Ref<SpawnArea>> areaBocor;
    engine::Ref<engine::Transform> parentBocor;
    std::vector<engine::content::Prefab> bocorPrefabs;
    bool isCanBocor = true;

    template <class V>
    void Visit(V& v) {
        v("maxBocorActive", maxBocorActive);
        v("areaBocor", areaBocor);
        v("parentBocor", parentBocor);
        v("bocorPrefabs", bocorPrefabs);
        v("isCanBocor", isCanBocor);
    }

    bool isBocor = false;
    std::vector<engine::Ref<Interactable_Bocor>> currentBocor;
    engine::Event<> OnAnyBocor, OnFixedAllBocor;

    bool IsBocor() const override { return isBocor; }
    bool SpawnBocor() override;
    engine::Event<>& FixedAllBocorEvent() override { return OnFixedAllBocor; }

    // Removes the marker from the list (when there) and destroys it, then refreshes the flag.
    void BocorFixed(Interactable_Bocor* bocor);
    void UpdateBoolBocor();
    SpawnArea* GetRandomArea() const;
    engine::Vec3 GetBocorPosition() const;
    const engine::content::Prefab* GetRandomBocor() const;
};
