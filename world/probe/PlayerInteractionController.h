#pragma once
// The interaction probe on the rig's controller object. Every CheckRate seconds of physics
// time it looks for the interactable object in front of the player: first among the
// colliders within its radius of the eye (first person: the camera; third person: 1 m above
// the controller) the one he faces most, leaving out those behind him; then along a sphere
// cast of RayDistance, where the nearest solid collider or interactable ends the view. It
// offers the object it finds on the interact button, withdrawing the previous target's
// offer. Triggers count, but one with nothing to offer does not block the view; the
// "MotorWay" layer and the rig's own colliders are never probed. While a menu is shown any
// collider counts as the target and nothing is offered, so the offer is withdrawn; nothing
// is checked while the player rides.
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

class PlayerController;
namespace Wiskara::Interaction {
class IInteractable;
}

class PlayerInteractionController : public engine::Behaviour {
public:
    float RayDistance = 3.0f;
    float FPRayRadius = 1.0f;
    float TPRayRadius = 1.0f;
    engine::Ref<engine::Transform> Cam;
    float CheckRate = 0.05f;

    template <class V>
    void Visit(V& v) {
        v("RayDistance", RayDistance);
        v("FPRayRadius", FPRayRadius);
        v("TPRayRadius", TPRayRadius);
        v("Cam", Cam);
        v("CheckRate", CheckRate);
    }

    engine::Ref<engine::GameObject> LastCol;
    float detectTime = 0.0f;
    // Number of checks run (for tests of the rate).
    int Checks = 0;

    void Awake() override;
    void FixedUpdate() override;
    // One check now.
    void Check();

private:
    void Withdraw();
    void Offer(engine::GameObject& obj);
    bool MenuShown() const;
    bool OwnCollider(const engine::GameObject& obj) const;
    engine::Ref<PlayerController> player_;
};
