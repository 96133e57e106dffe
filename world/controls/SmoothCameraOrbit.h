#pragma once
// A mouse-driven orbit camera for scenes that show something off: the left button turns it
// around its target, middle button with left Alt and Control zooms, the wheel zooms, and
// after `autoRotate` idle seconds it turns slowly by itself. Runs after each frame with a
// fixed 0.02 step.
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

class SmoothCameraOrbit : public engine::Behaviour {
public:
    static constexpr float kStep = 0.02f;

    engine::Ref<engine::Transform> target;
    engine::Vec3 targetOffset{0.0f};
    float distance = 5.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomRate = 40;
    float zoomDampening = 5.0f;
    float autoRotate = 1.0f;
    float autoRotateSpeed = 0.1f;

    template <class V>
    void Visit(V& v) {
        v("target", target);
        v("targetOffset", targetOffset);
        v("distance", distance);
        v("maxDistance", maxDistance);
        v("minDistance", minDistance);
        v("xSpeed", xSpeed);
        v("ySpeed", ySpeed);
        v("yMinLimit", yMinLimit);
        v("yMaxLimit", yMaxLimit);
        v("zoomRate", zoomRate);
        v("zoomDampening", zoomDampening);
        v("autoRotate", autoRotate);
        v("autoRotateSpeed", autoRotateSpeed);
    }

    float XDeg() const { return xDeg_; }
    float YDeg() const { return yDeg_; }
    float CurrentDistance() const { return currentDistance_; }
    float DesiredDistance() const { return desiredDistance_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Init();
    float xDeg_ = 0.0f, yDeg_ = 0.0f;
    float currentDistance_ = 5.0f, desiredDistance_ = 5.0f;
    float idleTimer_ = 0.0f, idleSmooth_ = 0.0f;
    engine::Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};
