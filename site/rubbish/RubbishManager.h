#pragma once
// Run-time rubbish: spawners grouped into areas under one scene-wide manager (filed in
// Instance). A new piece needs room at its spawner, its area and the scene: each count stays
// below its cap. A cleaned piece leaves every list and gives its spawn point back to its box.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/content/Prefab.h"
#include "world/spawn/SpawnArea.h"

class InteractableRubbish;
class RubbishArea;
class Kavling;

// The floor and the wall box of one spawner.
class RubbishSpawnArea : public engine::Behaviour {
public:
    engine::Ref<SpawnArea> floorSpawnArea;
    engine::Ref<SpawnArea> wallSpawnArea;

    template <class V>
    void Visit(V& v) {
        v("floorSpawnArea", floorSpawnArea);
        v("wallSpawnArea", wallSpawnArea);
    }

    SpawnArea* GetSpawnArea(bool isFloor) const { return isFloor ? floorSpawnArea.get() : wallSpawnArea.get(); }
};

class RubbishSpawner : public engine::Behaviour {
public:
    int maxActiveRubbish = 3;
    float chanceRubbishTypeIsFloor = 0.7f;
    engine::Ref<RubbishSpawnArea> RubbishSpawnArea_;

    template <class V>
    void Visit(V& v) {
        v("maxActiveRubbish", maxActiveRubbish);
        v("chanceRubbishTypeIsFloor", chanceRubbishTypeIsFloor);
        v("RubbishSpawnArea", RubbishSpawnArea_);
    }

    std::vector<engine::Ref<InteractableRubbish>> rubbishSpawned;

    bool IsAbleToSpawn() const;
    void Spawn(bool& success);
    void Spawn() {
        bool ignored = false;
        Spawn(ignored);
    }
    void OnRubbishCleaned(InteractableRubbish* piece);
};

// A template a spawner may copy, with where in a box's height it goes: a prefab, or an object
// of the scene (kept inactive), which can name the plot its copies lie on.
struct RubbishTemplate {
    engine::content::Prefab Prefab;
    engine::Ref<engine::GameObject> Template;
    WallRubbishPosition WallPosition = WallRubbishPosition::Random;

    template <class V>
    void Visit(V& v) {
        v("Prefab", Prefab);
        v("Template", Template);
        v("WallPosition", WallPosition);
    }
};

// An area of spawners. With a plot set it spawns only while that plot is bought; with
// templates of its own its spawners copy those (naming its plot) instead of the manager's.
class RubbishArea : public engine::Behaviour {
public:
    bool isAreaActive = true;
    int maxActiveRubbish = 5;
    std::vector<engine::Ref<RubbishSpawner>> rubbishSpawners;
    engine::Ref<Kavling> kavling;
    std::vector<RubbishTemplate> floorRubbish;
    std::vector<RubbishTemplate> wallRubbish;

    template <class V>
    void Visit(V& v) {
        v("isAreaActive", isAreaActive);
        v("maxActiveRubbish", maxActiveRubbish);
        v("rubbishSpawners", rubbishSpawners);
        v("kavling", kavling);
        v("floorRubbish", floorRubbish);
        v("wallRubbish", wallRubbish);
    }

    std::vector<engine::Ref<InteractableRubbish>> rubbishSpawned;

    // Active, and its plot (when it names one) is bought.
    bool IsActive() const;
    bool Admits() const { return IsActive() && static_cast<int>(rubbishSpawned.size()) < maxActiveRubbish; }
    // Up to 100 tries at a random spawner active in the scene; false when none spawned.
    bool SpawnInRandomSpawner();
};

class RubbishManager : public engine::Behaviour {
public:
    int MaxRubbishActive = 30;
    std::vector<engine::Ref<RubbishArea>> rubbishAreas;
    std::vector<RubbishTemplate> floorRubbish;
    std::vector<RubbishTemplate> wallRubbish;

    template <class V>
    void Visit(V& v) {
        v("MaxRubbishActive", MaxRubbishActive);
        v("rubbishAreas", rubbishAreas);
        v("floorRubbish", floorRubbish);
        v("wallRubbish", wallRubbish);
    }

    std::vector<engine::Ref<InteractableRubbish>> rubbishSpawned;
    engine::Event<> OnRubbishUpdated;

    // The manager of this run, or null.
    static RubbishManager* Main();
    void Awake() override;

    RubbishArea* GetRandomRubbishArea() const;
    // The first area listing the spawner; none: "ERROR GA KETEMU".
    RubbishArea* GetRubbishArea(const RubbishSpawner* spawner) const;
    int GetActiveRubbishAmount() const { return static_cast<int>(rubbishSpawned.size()); }
    bool IsAbleToSpawnRubbish() const { return GetActiveRubbishAmount() < MaxRubbishActive; }
    bool IsAbleToSpawnRubbish(const RubbishSpawner* spawner) const;
    // One piece somewhere: up to 100 draws of an active area that admits one.
    void RandomSpawn();
    // A random template of the kind with its index in its list; null when the list is empty.
    const RubbishTemplate* GetRandomTemplate(bool isFloor, int32_t& index) const;
    // The same from the area's own templates when it has any of the kind.
    const RubbishTemplate* GetRandomTemplate(bool isFloor, int32_t& index, const RubbishArea* area) const;
    void AddRubbish(InteractableRubbish* piece);
    void RemoveRubbish(InteractableRubbish* piece);
};
