#pragma once
// A wild animal: bound to its spawner, roaming the spawner's area through its AnimalAI. A
// thrown rock kills it: it leaves one lootObj pickable where it stood, tells the spawner and
// goes. It dies once; a second rock in the same frame finds it already dead.
#include <functional>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/content/Prefab.h"
#include "world/probe/IRockTarget.h"

class AnimalAI;
class AnimalSpawner;
class SpawnArea;

class AnimalBehaviour : public engine::Behaviour, public IRockTarget {
public:
    engine::Ref<AnimalAI> ai;
    engine::content::Prefab lootObj;

    template <class V>
    void Visit(V& v) {
        v("ai", ai);
        v("lootObj", lootObj);
    }

    engine::Ref<SpawnArea> area;
    std::function<void(AnimalBehaviour&)> OnDie;

    void Set(AnimalSpawner& spawner, std::function<void(AnimalBehaviour&)> onDie);
    void Die();
    bool IsDead() const { return dead_; }
    // The loot it left, once dead (null before, or without a loot template).
    engine::GameObject* Loot() const { return loot_.get(); }

    void OnRockHit() override { Die(); }

private:
    bool dead_ = false;
    engine::Ref<engine::GameObject> loot_;
};
