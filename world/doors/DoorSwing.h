#pragma once
// The look of a door: its leaf swings toward open or shut as the door animator's "Open"
// bool says, easing over SwingSeconds.
#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Object.h"

class DoorSwing : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> Anim;
    engine::Ref<engine::Transform> Leaf;
    float OpenAngle = 95.0f;
    float SwingSeconds = 0.6f;

    template <class V>
    void Visit(V& v) {
        v("Anim", Anim);
        v("Leaf", Leaf);
        v("OpenAngle", OpenAngle);
        v("SwingSeconds", SwingSeconds);
    }

    float Angle() const { return angle_; }
    void Update() override;

private:
    float angle_ = 0.0f;
};
