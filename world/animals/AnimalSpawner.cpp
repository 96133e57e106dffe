/*
 * A coroutine makes the first animals and then tries one more per interval, all through Spawn,
 * which holds the cap. currentAnimals lists the living: Spawn adds to it, a death removes its
 * entry through the callback, and entries whose object has gone are swept out before the cap is
 * tested.
 */
#include "world/animals/AnimalSpawner.h"

#include <algorithm>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "world/animals/AnimalBehaviour.h"
#include "world/spawn/SpawnArea.h"

GRIYA_COMPONENT(AnimalSpawner);

void AnimalSpawner::Start() {
    // Drawn before the coroutine starts, because Spawn reads it.
    maxActive = engine::Random::Range(minimumSpawnAmount, maximumSpawnAmount);
    if (InitialSpawns > 0 || SpawnInterval > 0.0f) StartCoroutine(SpawnOverTime());
}

engine::Routine AnimalSpawner::SpawnOverTime() {
    // There is no wait between these, so with InitialSpawns 3 and SpawnInterval 10 three attempts
    // come together and then one every 10 s.
    for (int i = 0; i < InitialSpawns; ++i) Spawn();
    // Without an interval the routine ends here and dead animals are not replaced.
    if (SpawnInterval <= 0.0f) co_return;
    for (;;) {
        co_yield engine::WaitSeconds(SpawnInterval);
        Spawn();
    }
}

const engine::content::Prefab* AnimalSpawner::GetRandomAnimal() const {
    if (animals.empty()) return nullptr;
    return &animals[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(animals.size())))];
}

AnimalBehaviour* AnimalSpawner::Spawn() {
    // Animals gone some other way (a scene change, a designer delete) no longer count.
    std::erase_if(currentAnimals, [](const engine::Ref<AnimalBehaviour>& a) { return !a; });
    // Refuses only when the list is longer than maxActive: at 4, a fifth animal is still made and
    // a sixth is not.
    if (static_cast<int>(currentAnimals.size()) > maxActive) return nullptr;
    const engine::content::Prefab* animal = GetRandomAnimal();
    if (!animal || !spawnArea) {
        engine::Log::Warning("AnimalSpawner " + gameObject().name + ": no animal templates or no spawn area");
        return nullptr;
    }
    const engine::Vec3 point = spawnArea->GetRandomPositionInArea();
    engine::GameObject* go = engine::content::Instantiate(*animal, point, engine::math::Identity(),
                                                          parentAnimalSpawned ? parentAnimalSpawned.get() : nullptr);
    AnimalBehaviour* behaviour = go ? go->GetComponent<AnimalBehaviour>() : nullptr;
    if (!behaviour) {
        engine::Log::Error("AnimalSpawner " + gameObject().name + ": an animal template without an AnimalBehaviour");
        // An object without the behaviour could never report its death, so it is removed and not
        // listed.
        if (go) engine::Destroy(go);
        return nullptr;
    }
    // An animal may outlive its spawner, so the callback holds a Ref it can test instead of a bare
    // this.
    engine::Ref<AnimalSpawner> self(this);
    behaviour->Set(*this, [self](AnimalBehaviour& dead) {
        if (self) self->OnAnimalDie(dead);
    });
    currentAnimals.emplace_back(behaviour);
    return behaviour;
}

void AnimalSpawner::OnAnimalDie(AnimalBehaviour& animal) {
    // Matched by address; an animal not in the list is ignored. The entry goes at once, so its
    // place is free before the object itself is destroyed.
    auto it = std::find_if(currentAnimals.begin(), currentAnimals.end(),
                           [&](const engine::Ref<AnimalBehaviour>& a) { return a.get() == &animal; });
    if (it != currentAnimals.end()) currentAnimals.erase(it);
}
