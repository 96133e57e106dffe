/*
 * Turns mouse input into wanted yaw, pitch and distance, then eases the real rotation and distance
 * toward them and places the camera from the result. Init takes the starting angles from the
 * camera's own pose, so enabling it causes no turn. LateUpdate does the rest in a fixed order:
 * input, easing, then rotation and position.
 */
#include "world/controls/SmoothCameraOrbit.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"

GRIYA_COMPONENT(SmoothCameraOrbit);

namespace {
float ClampAngle(float angle, float min, float max) {
    // One turn is added or removed at most, which is enough for angles that change in small steps:
    // 370 becomes 10 before the limits apply.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}
}  // namespace

void SmoothCameraOrbit::OnEnable() { Init(); }

void SmoothCameraOrbit::Init() {
    // Without a target, one is made `distance` ahead of the camera, so the view stays put.
    if (!target) {
        auto* go = engine::NewGameObject("Cam Target");
        go->transform().SetPosition(transform().position() + transform().forward() * distance);
        target = &go->transform();
    }
    currentDistance_ = desiredDistance_ = distance;
    rotation_ = transform().rotation();
    const engine::Vec3 e = transform().eulerAngles();
    xDeg_ = e.y;
    // Euler angles may come as 0 to 360, while the pitch limits lie around zero: 350 has to become
    // -10, or the first drag would clamp it to yMaxLimit.
    yDeg_ = e.x > 180.0f ? e.x - 360.0f : e.x;
}

void SmoothCameraOrbit::LateUpdate() {
    if (!target) return;
    const engine::Vec2 mouse = engine::Input::mouseDelta();
    using engine::Input;
    using engine::Key;
    using engine::MouseButton;
    if (Input::GetMouseButton(MouseButton::Middle) && Input::GetKey(Key::LeftAlt) && Input::GetKey(Key::LeftControl)) {
        desiredDistance_ -= mouse.y * kStep * static_cast<float>(zoomRate) * 0.125f * std::abs(desiredDistance_);
    } else if (Input::GetMouseButton(MouseButton::Left)) {
        xDeg_ += mouse.x * xSpeed * kStep;
        yDeg_ -= mouse.y * ySpeed * kStep;
        yDeg_ = ClampAngle(yDeg_, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        rotation_ = engine::math::Slerp(rotation_, engine::math::Euler(yDeg_, xDeg_, 0.0f), kStep * zoomDampening);
        idleTimer_ = 0.0f;
        idleSmooth_ = 0.0f;
    } else {
        idleTimer_ += kStep;
        if (autoRotate > 0.0f && idleTimer_ > autoRotate) {
            idleSmooth_ = std::min(1.0f, idleSmooth_ + (idleSmooth_ + kStep) * 0.005f);
            xDeg_ += xSpeed * engine::Time::deltaTime * idleSmooth_ * autoRotateSpeed;
        }
        rotation_ = engine::math::Slerp(rotation_, engine::math::Euler(yDeg_, xDeg_, 0.0f), 2.0f * kStep * zoomDampening);
    }
    // The step scales with the distance, so zooming feels even near and far: at distance 5 and
    // zoomRate 40, a scroll of 1 takes off 0.02 * 40 * 5 = 4.
    desiredDistance_ -= Input::mouseScrollDelta().y * kStep * static_cast<float>(zoomRate) * std::abs(desiredDistance_);
    desiredDistance_ = std::clamp(desiredDistance_, minDistance, maxDistance);
    currentDistance_ = engine::math::Lerp(currentDistance_, desiredDistance_, kStep * zoomDampening);
    transform().SetRotation(rotation_);
    transform().SetPosition(target->position() - (rotation_ * engine::math::Forward() * currentDistance_ + targetOffset));
}
