#pragma once
// A kinematic upright capsule moved only by Move: it sweeps the capsule through the world,
// slides along what it hits, climbs steps up to stepOffset and slopes up to slopeLimit, and
// reports whether it stands on the ground. It is a collider too: triggers see it and other
// queries hit it. While disabled it does not move; placing its Transform then teleports it.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

class btConvexShape;

namespace engine {

enum CollisionFlags : int { CollisionNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;  // kept for scenes; the sweep keeps its own 5 mm gap
    float minMoveDistance = 0.001f;

    CharacterController();
    ~CharacterController() override;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("radius", radius);
        v("height", height);
        v("slopeLimit", slopeLimit);
        v("stepOffset", stepOffset);
        v("skinWidth", skinWidth);
        v("minMoveDistance", minMoveDistance);
    }

    // Moves by `motion` (world metres) and returns what was touched on the way.
    int Move(Vec3 motion);
    // Moves at `speed` (metres per second) for this frame, with gravity.
    bool SimpleMove(Vec3 speed);

    bool isGrounded() const { return (flags_ & CollidedBelow) != 0; }
    int collisionFlags() const { return flags_; }
    // The velocity of the last move.
    Vec3 velocity() const { return velocity_; }

    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    void AppendSignature(ShapeSignature& out) const override;
    bool IsController() const override { return true; }

private:
    void EnsureShape();
    int flags_ = CollisionNone;
    Vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;
    std::unique_ptr<btConvexShape> shape_;
    float shapeRadius_ = -1.0f, shapeHeight_ = -1.0f;
    std::vector<RaycastHit> groundHits_;  // room for the walkable-ground probe, kept between moves
};

}  // namespace engine
