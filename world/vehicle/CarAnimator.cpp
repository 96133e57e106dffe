/*
 * Feeds a vehicle's speed and steering into an animator with smoothing. WaitForCar holds Update
 * back until the vehicle is ready.
 */
#include "world/vehicle/CarAnimator.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "world/player/MoviraInputs.h"
#include "world/vehicle/CarProfile.h"

GRIYA_COMPONENT(CarAnimator);

void CarAnimator::Start() {
    if (!Car) Car = GetComponentInParent<CarProfile>();
    StartCoroutine(WaitForCar());
}

engine::Routine CarAnimator::WaitForCar() {
    while (!Car || !Car->Car) co_yield engine::WaitForNextFrame{};
    if (Anim) {
        Anim->SetFloat(kSpeed, Car->GetForwardVelocity());
        Anim->SetFloat(kX, 0.0f);
    }
    Initialized = true;
}

void CarAnimator::Update() {
    if (!Initialized || !Anim || !Anim->isActiveAndEnabled() || !Car) return;
    const float dt = engine::Time::deltaTime;
    // The step is a share of the remaining gap: at 60 frames a second 15/60 closes a quarter of
    // it. The clamp stops a long frame from overshooting the target.
    CurrentSpeed += (TargetSpeed - CurrentSpeed) * std::clamp(kSpeedRate * dt, 0.0f, 1.0f);
    if (NormalizedSpeed) CurrentSpeed = std::clamp(CurrentSpeed, -1.0f, 1.0f);
    Anim->SetFloat(kSpeed, CurrentSpeed);
    const float steer = Car->Input ? Car->Input->move.x : 0.0f;
    // The animator itself holds the eased steering value, so it is read back here.
    const float x = Anim->GetFloat(kX);
    Anim->SetFloat(kX, x + (steer - x) * std::clamp(kSteerRate * dt, 0.0f, 1.0f));
    // Set after the easing, so a new target takes effect in the next frame.
    TargetSpeed = Car->Active ? Car->GetForwardVelocity() : 0.0f;
}
