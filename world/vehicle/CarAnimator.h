#pragma once
// Drives the vehicle's and its rider's animator: "Speed" eases toward the forward speed
// while ridden (0 when parked), clamped to -1..1 with NormalizedSpeed, and "X" eases toward
// the steering input. It starts once the vehicle's raycast vehicle is there.
#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Object.h"

class CarProfile;

class CarAnimator : public engine::Behaviour {
public:
    static constexpr const char* kSpeed = "Speed";
    static constexpr const char* kX = "X";
    static constexpr float kSpeedRate = 15.0f;
    static constexpr float kSteerRate = 2.0f;

    engine::Ref<CarProfile> Car;
    engine::Ref<engine::Animator> Anim;
    bool NormalizedSpeed = false;

    template <class V>
    void Visit(V& v) {
        v("Car", Car);
        v("Anim", Anim);
        v("NormalizedSpeed", NormalizedSpeed);
    }

    float TargetSpeed = 0.0f;
    float CurrentSpeed = 0.0f;
    bool Initialized = false;

    void Start() override;
    void Update() override;

private:
    engine::Routine WaitForCar();
};
