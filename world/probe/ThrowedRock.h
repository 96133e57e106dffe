#pragma once
// A thrown rock: on its first collision it plays "Stone_Impact" where it is, spawns its hit
// effect, hands the hit to the first rock target on the object hit (or its parents) and is
// destroyed; untouched, it goes after 10 s. Its object carries the tag "ThrowedRock".
#include "engine/base/Component.h"
#include "engine/content/Prefab.h"

class ThrowedRock : public engine::Behaviour {
public:
    static constexpr float kLifetimeSeconds = 10.0f;

    engine::content::Prefab HitFX;

    template <class V>
    void Visit(V& v) {
        v("HitFX", HitFX);
    }

    float lifetime = 0.0f;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool hit_ = false;
};
