#pragma once
// What a timed trigger on the same object sounds like: Clip at its main event, PreClip at its
// warning, both heard from the object's place (an empty key plays nothing).
#include <string>

#include "engine/base/Component.h"

class ActivationSound : public engine::Behaviour {
public:
    std::string Clip;
    std::string PreClip;
    float Volume = 1.0f;
    float Distance = 40.0f;  // heard up to this many metres

    template <class V>
    void Visit(V& v) {
        v("Clip", Clip);
        v("PreClip", PreClip);
        v("Volume", Volume);
        v("Distance", Distance);
    }

    void Awake() override;
};
