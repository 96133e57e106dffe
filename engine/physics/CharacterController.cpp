#include "engine/physics/CharacterController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Distance kept between the capsule and what it touches, so the next sweep starts clear.
constexpr float kGap = 0.005f;
// How far below the feet a surface still counts as ground when not moving down.
constexpr float kGroundProbe = 0.03f;
constexpr int kSlideIterations = 4;

float SlopeAngle(Vec3 n) { return std::acos(std::clamp(n.y, -1.0f, 1.0f)) * math::Rad2Deg; }
}  // namespace

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(Vec3) const {
    return MakeCapsuleShape(radius, height, 1);
}

void CharacterController::AppendSignature(ShapeSignature& out) const {
    Collider::AppendSignature(out);
    out.Add({radius, height});
}

void CharacterController::EnsureShape() {
    if (shape_ && shapeRadius_ == radius && shapeHeight_ == height) return;
    float r = std::max(radius, 1e-3f);
    shape_ = std::make_unique<btCapsuleShape>(r, std::max(height - 2.0f * r, 0.0f));
    shapeRadius_ = radius;
    shapeHeight_ = height;
}

bool CharacterController::SimpleMove(Vec3 speed) {
    float dt = Time::deltaTime;
    if (isGrounded()) fallSpeed_ = 0.0f;
    fallSpeed_ += PhysicsWorld::Current().gravity().y * dt;
    Move(Vec3(speed.x, 0.0f, speed.z) * dt + Vec3(0.0f, fallSpeed_ * dt, 0.0f));
    return isGrounded();
}

int CharacterController::Move(Vec3 motion) {
    if (!isActiveAndEnabled()) {
        Log::Warning("CharacterController.Move called on an inactive controller (" + name() + ")");
        return CollisionNone;
    }
    PhysicsWorld& world = PhysicsWorld::Current();
    world.EnsureSynced();
    EnsureShape();
    const int layer = gameObject().layer;
    const Quat upright = math::Identity();
    const Vec3 up(0.0f, 1.0f, 0.0f);
    Transform& t = transform();
    const Vec3 start = t.position();
    Vec3 c = start + center;

    // Out of anything we were pushed into (a door swinging shut, a body resting on us).
    for (int i = 0; i < 4; ++i) {
        Vec3 push = world.Depenetrate(*shape_, c, upright, this, layer);
        if (glm::length(push) < 1e-4f) break;
        c += push;
    }

    // A sweep that meets an edge reports a normal between the two faces; the face actually
    // under the contact decides whether it can be stood on.
    auto WalkableUnder = [&](Vec3 point, Vec3 capsuleCenter) {
        Vec3 in = point - capsuleCenter;
        in.y = 0.0f;
        float l = glm::length(in);
        Vec3 origin = point + up * 0.05f + (l > 1e-5f ? in / l * 0.02f : Vec3(0.0f));
        world.RaycastAll(origin, -up, 0.1f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, groundHits_);
        for (auto& r : groundHits_) {
            if (r.collider == this) continue;
            return SlopeAngle(r.normal) <= slopeLimit + 0.5f;
        }
        return false;
    };

    auto sweep = [&](Vec3 from, Vec3 delta) { return world.Sweep(*shape_, from, from + delta, upright, this, layer); };

    Vec3 side(motion.x, 0.0f, motion.z);
    const float vertical = motion.y;
    const bool movingSideways = glm::length(side) > 1e-6f;
    const Vec3 from = c;

    // One try of the move: up by the step allowance (plus any upward motion), sideways with
    // sliding, then down again (plus any downward motion), looking a little further down to
    // know whether we stand on something.
    float groundY = 0.0f;  // height of the last attempt's ground contact
    auto attempt = [&](float stepUp, Vec3& out) {
        int f = CollisionNone;
        Vec3 p = from;
        float upAmount = stepUp + std::max(vertical, 0.0f);
        float raised = 0.0f;
        if (upAmount > 0.0f) {
            auto h = sweep(p, up * upAmount);
            raised = h.hit ? std::max(0.0f, h.fraction * upAmount - kGap) : upAmount;
            if (h.hit) f |= CollidedAbove;
            p += up * raised;
        }
        float stepRaised = std::min(raised, stepUp);

        // Slopes too steep to walk count as walls: slide along them without climbing.
        Vec3 remaining = side;
        for (int i = 0; i < kSlideIterations && glm::length(remaining) > 1e-6f; ++i) {
            float len = glm::length(remaining);
            Vec3 dir = remaining / len;
            auto h = sweep(p, remaining);
            if (!h.hit) {
                p += remaining;
                break;
            }
            float moved = std::max(0.0f, h.fraction * len - kGap);
            p += dir * moved;
            Vec3 n = h.normal;
            if (SlopeAngle(n) > slopeLimit) {
                f |= CollidedSides;
                n.y = 0.0f;
                float nl = glm::length(n);
                if (nl < 1e-5f) break;
                n /= nl;
            }
            Vec3 left = dir * (len - moved);
            remaining = left - n * glm::dot(left, n);
            if (glm::dot(remaining, side) <= 0.0f) break;
        }

        float downAmount = stepRaised + std::max(-vertical, 0.0f);
        float probe = downAmount + kGroundProbe;
        auto h = sweep(p, -up * probe);
        if (h.hit) {
            float dist = std::max(0.0f, h.fraction * probe - kGap);
            p -= up * std::min(dist, downAmount);
            bool walkable = SlopeAngle(h.normal) <= slopeLimit + 0.5f;
            if (!walkable) walkable = WalkableUnder(h.point, p);
            groundY = h.point.y;
            if (walkable && vertical <= 1e-6f) f |= CollidedBelow;
            else if (!walkable) f |= CollidedSides;
        } else {
            p -= up * downAmount;
        }
        out = p;
        return f;
    };

    int flags = CollisionNone;
    float stepUp = movingSideways ? std::max(stepOffset, 0.0f) : 0.0f;
    flags = attempt(stepUp, c);
    const float feet = from.y - std::max(height * 0.5f, radius);
    if (stepUp > 0.0f && (!(flags & CollidedBelow) || groundY > feet + stepUp + 0.01f)) {
        // The step led nowhere to stand, or onto something higher than a step: move without it.
        flags = attempt(0.0f, c);
    }

    Vec3 end = c - center;
    if (glm::length(end - start) >= minMoveDistance || flags != CollisionNone) t.SetPosition(end);
    float dt = Time::deltaTime;
    velocity_ = dt > 0.0f ? (t.position() - start) / dt : Vec3(0.0f);
    flags_ = flags;
    world.UpdateControllerPose(this);
    return flags;
}

GRIYA_COMPONENT(CharacterController);

}  // namespace engine
