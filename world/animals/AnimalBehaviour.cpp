/*
 * Passes the spawner's area on to the AnimalAI and turns a death into loot, a callback and
 * destruction, in that order.
 */
#include "world/animals/AnimalBehaviour.h"

#include "engine/base/Frame.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "world/animals/AnimalAI.h"
#include "world/animals/AnimalSpawner.h"
#include "world/spawn/SpawnArea.h"

GRIYA_COMPONENT(AnimalBehaviour);

void AnimalBehaviour::Set(AnimalSpawner& spawner, std::function<void(AnimalBehaviour&)> onDie) {
    OnDie = std::move(onDie);
    area = spawner.spawnArea;
    if (!ai) ai = GetComponent<AnimalAI>();
    // Size and position are read once, so moving the area later does not move this animal's box.
    if (ai && area) ai->Set(area->areaSize, area->transform().position());
}

void AnimalBehaviour::Die() {
    if (dead_) return;
    // Set before loot and callback, so a Die called from within either does nothing.
    dead_ = true;
    if (lootObj) loot_ = engine::content::Instantiate(lootObj, transform().position(), engine::math::Identity());
    if (OnDie) OnDie(*this);
    engine::Destroy(&gameObject());
}
