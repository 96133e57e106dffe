#pragma once
// Turns its object to face the camera, every third frame.
#include "engine/base/Component.h"
#include "engine/base/Transform.h"

class Billboard : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Cam;
    int UpdateTime = 0;

    template <class V>
    void Visit(V& v) {
        v("Cam", Cam);
    }

    void Update() override;
};
