/*
 * Splits the work between two updates: the physics step pushes the sphere along the heading, and
 * the frame update turns the heading and places this object on the sphere. Yaw is the state they
 * share.
 */
#include "world/vehicle/SimpleCarController.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

GRIYA_COMPONENT(SimpleCarController);

void SimpleCarController::Start() {
    // Starting from the placed rotation keeps the car from snapping to a yaw of zero.
    Yaw = engine::math::EulerAngles(transform().rotation()).y;
    // As a child, the sphere would be dragged along whenever Update moves this object to follow
    // it.
    if (Sphere && Sphere->transform().parent()) Sphere->transform().SetParent(nullptr, true);
}

engine::Vec2 SimpleCarController::Axes() const {
    const engine::Vec2 m = engine::Input::Actions().move();
    return {std::clamp(m.x, -1.0f, 1.0f), std::clamp(m.y, -1.0f, 1.0f)};
}

void SimpleCarController::Update() {
    if (!Sphere) return;
    const float dt = engine::Time::deltaTime;
    // Turning needs rolling: the heading turns in proportion to the speed along it, up to
    // 2 m/s, and the other way round when reversing.
    const engine::Vec3 forward = transform().forward();
    const float along = glm::dot(Sphere->velocity(), forward);
    // At full right steer and 1 m/s the rate is 120 * 0.5 = 60 degrees per second; at -1 m/s it is
    // -60.
    Yaw += Axes().x * TurnStrength * dt * std::clamp(along / 2.0f, -1.0f, 1.0f);
    transform().SetPositionAndRotation(Sphere->transform().position() + Offset, engine::math::Euler(0.0f, Yaw, 0.0f));
}

void SimpleCarController::FixedUpdate() {
    if (!Sphere) return;
    const float v = Axes().y;
    const float accel = v >= 0.0f ? ForwardAcceleration : ReverseAcceleration;
    // Built from yaw alone, the push stays level.
    const engine::Vec3 heading = engine::math::Euler(0.0f, Yaw, 0.0f) * engine::Vec3(0.0f, 0.0f, 1.0f);
    if (v != 0.0f) Sphere->AddForce(heading * (v * accel), engine::ForceMode::Acceleration);
}
