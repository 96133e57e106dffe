#pragma once
// Ambient sounds of a night style: one of Sounds, drawn at random, every RandomSoundRate
// seconds (a new wait drawn between its two ends each time), while its object is active.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"

class RandomSoundPlayer : public engine::Behaviour {
public:
    engine::Vec2 RandomSoundRate{5.0f, 10.0f};
    std::vector<std::string> Sounds;

    template <class V>
    void Visit(V& v) {
        v("RandomSoundRate", RandomSoundRate);
        v("Sounds", Sounds);
    }

    float SoundTime = 0.0f;

    void Awake() override;
    void Update() override;
};
