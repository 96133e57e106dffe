#pragma once
// Removes its object a fixed time after it starts (short-lived effects).
#include "engine/base/Component.h"

class DestroyAfter : public engine::Behaviour {
public:
    float Seconds = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("Seconds", Seconds);
    }

    void Start() override;
};
