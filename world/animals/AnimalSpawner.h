#pragma once
// Wild animals of one area. maxActive is drawn at start from [minimumSpawnAmount,
// maximumSpawnAmount). Spawn adds one animal at a random point of spawnArea while at most
// maxActive live, so a full area holds maxActive + 1. A killed animal leaves the list.
// Spawn is the scene's to call: InitialSpawns calls at start, then one every SpawnInterval
// seconds of game time (0: none).
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Routine.h"
#include "engine/content/Prefab.h"

class AnimalBehaviour;
class SpawnArea;

class AnimalSpawner : public engine::Behaviour {
public:
    int minimumSpawnAmount = 2;
    int maximumSpawnAmount = 4;
    engine::Ref<SpawnArea> spawnArea;
    engine::Ref<engine::Transform> parentAnimalSpawned;
    std::vector<engine::content::Prefab> animals;
    int InitialSpawns = 0;
    float SpawnInterval = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("minimumSpawnAmount", minimumSpawnAmount);
        v("maximumSpawnAmount", maximumSpawnAmount);
        v("spawnArea", spawnArea);
        v("parentAnimalSpawned", parentAnimalSpawned);
        v("animals", animals);
        v("InitialSpawns", InitialSpawns);
        v("SpawnInterval", SpawnInterval);
    }

    int maxActive = 0;
    std::vector<engine::Ref<AnimalBehaviour>> currentAnimals;

    void Start() override;

    // One more animal when the population allows (null otherwise, or without an area or a
    // template).
    AnimalBehaviour* Spawn();
    // A template drawn uniformly (null when there are none).
    const engine::content::Prefab* GetRandomAnimal() const;
    void OnAnimalDie(AnimalBehaviour& animal);

private:
    engine::Routine SpawnOverTime();
};
