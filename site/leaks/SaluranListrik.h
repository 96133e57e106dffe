#pragma once
// An electrical line: the same as a water line with shorts in place of leaks; the wire game
// repairs a short. Shorts come only from scene wiring (SpawnKonslet).
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"
#include "world/spawn/SpawnArea.h"

class Interactable_Konslet;

class SaluranListrik : public engine::Behaviour {
public:
    int32_t maxKonsletActive = 0;
    std::vector<engine::Ref<SpawnArea>> areaKonslet;
    engine::Ref<engine::Transform> parentKonslet;
    std::vector<engine::content::Prefab> konsletPrefabs;
    bool isCanKonslet = true;

    template <class V>
    void Visit(V& v) {
        v("maxKonsletActive", maxKonsletActive);
        v("areaKonslet", areaKonslet);
        v("parentKonslet", parentKonslet);
        v("konsletPrefabs", konsletPrefabs);
        v("isCanKonslet", isCanKonslet);
    }

    bool isKonslet = false;
    std::vector<engine::Ref<Interactable_Konslet>> currentKonslet;
    engine::Event<> OnAnyKonslet, OnFixedAllKonslet;

    // Adds one short when the cap allows; whether one was added.
    bool SpawnKonslet();
    void KonsletFixed(Interactable_Konslet* konslet);
    void UpdateBoolKonslet();
    SpawnArea* GetRandomArea() const;
    engine::Vec3 GetKonsletPosition() const;
    const engine::content::Prefab* GetRandomKonslet() const;
};
