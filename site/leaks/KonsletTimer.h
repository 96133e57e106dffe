#pragma once
// Shorts the site's electrical lines now and then: every draw from RandomKonsletTime (seconds
// of game time) one line is picked at random among those that are active, carry no short yet
// and lie on a bought plot (a line outside any plot always counts), and gets SpawnKonslet.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"

class SaluranListrik;

class KonsletTimer : public engine::Behaviour {
public:
    engine::Vec2 RandomKonsletTime{300.0f, 600.0f};
    std::vector<engine::Ref<SaluranListrik>> Lines;

    template <class V>
    void Visit(V& v) {
        v("RandomKonsletTime", RandomKonsletTime);
        v("Lines", Lines);
    }

    float konsletSpawnTime = 0.0f;

    void Start() override;
    void Update() override;
    // One short on a line that may take one; whether one spawned.
    bool SpawnKonslet();
};
