#pragma once
// Anti-roll for a vehicle body: each physics step, per axle (front, then rear), a ray from
// each wheel down the body's up axis measures how far that side is from the ground; the
// difference times antiRoll pushes the higher side down and the lower side up, so the body
// leans less in turns. Hits on the body's own colliders do not count. Four rays a step.
#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {
class Rigidbody;
}

class CarStabilizer : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> frontLeftWheel;
    engine::Ref<engine::Transform> frontRightWheel;
    engine::Ref<engine::Transform> rearLeftWheel;
    engine::Ref<engine::Transform> rearRightWheel;
    float antiRoll = 5000.0f;
    float raycastDistance = 1.2f;

    template <class V>
    void Visit(V& v) {
        v("frontLeftWheel", frontLeftWheel);
        v("frontRightWheel", frontRightWheel);
        v("rearLeftWheel", rearLeftWheel);
        v("rearRightWheel", rearRightWheel);
        v("antiRoll", antiRoll);
        v("raycastDistance", raycastDistance);
    }

    void Awake() override;
    void FixedUpdate() override;

private:
    void Stabilize(engine::Transform* left, engine::Transform* right);
    // Distance from the wheel to the ground below it, or raycastDistance with nothing there.
    bool Travel(const engine::Transform& wheel, float& travel) const;
    engine::Ref<engine::Rigidbody> body_;
    mutable std::vector<engine::RaycastHit> hits_;  // room for the wheel rays, kept between steps
};
