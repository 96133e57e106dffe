#pragma once
// The physics world of one run, over Bullet. It is stepped in the fixed step of the frame
// loop (FramePhase::PhysicsStep), then reports contacts (FramePhase::PhysicsEvents): each
// step's touching collider pairs are compared with the previous step's, and behaviours on
// both objects (and on their bodies' objects) get enter / stay / exit calls.
//
// Pairs collide when their layers collide (the 32 x 32 matrix) and the pair is not ignored.
// Two colliders that never move (no body, not a controller) are never tested together.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;
class btConvexShape;
class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public RuntimeService {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the current runtime (made on first use).
    static PhysicsWorld& Current();

    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g);
    bool queriesHitTriggers = true;
    // Queries see the scene as of the last step or the first query of a frame; Transform
    // changes made since within the same frame show after SyncTransforms (or with this on,
    // at every query, which costs a pass over all colliders each time).
    bool autoSyncTransforms = false;

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const { return !GetIgnoreLayerCollision(layerA, layerB); }
    void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;

    // One fixed step: bring the world up to date with the scene, simulate, write poses back.
    void Step(float dt);
    // Contact diffing and the enter / stay / exit calls of the last step.
    void DispatchEvents();
    // Brings shapes and poses up to date with the scene now.
    void SyncTransforms();
    // Brings them up to date when a frame or a step has passed, or colliders or bodies came
    // or went, since the last time (the queries call it).
    void EnsureSynced();

    // Queries. maxDistance may be infinite; the layer mask selects the colliders' layers.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    // The same into `out` (emptied first), whose room is reused: a query made every frame
    // allocates nothing once warm.
    void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                    std::vector<RaycastHit>& out);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers);
    std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                          int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask,
                                          QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                                      QueryTriggerInteraction triggers);
    // The same tests: whether anything overlaps, and each collider once into `out` when it is
    // given (a null `out` lists nothing and allocates nothing: the Check* queries).
    bool OverlapSphereInto(Vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers,
                           std::vector<Collider*>* out);
    bool OverlapCapsuleInto(Vec3 point0, Vec3 point1, float radius, int layerMask, QueryTriggerInteraction triggers,
                            std::vector<Collider*>* out);
    bool OverlapBoxInto(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                        QueryTriggerInteraction triggers, std::vector<Collider*>* out);

    // Controller support: the first solid hit of `shape` moved from `from` to `to` (world
    // poses with rotation `rot`), skipping `self` and the pairs it ignores.
    struct SweepHit {
        bool hit = false;
        float fraction = 1.0f;
        Vec3 point{0.0f};
        Vec3 normal{0.0f};
        Collider* collider = nullptr;
    };
    SweepHit Sweep(const btConvexShape& shape, Vec3 from, Vec3 to, Quat rot, const Collider* self, int layer);
    // Penetration of `shape` at `pos` with solid colliders: the summed push-out vector.
    Vec3 Depenetrate(const btConvexShape& shape, Vec3 pos, Quat rot, const Collider* self, int layer);
    // Moves a controller's collision object to its object's pose now.
    void UpdateControllerPose(Collider* controller);

    // The world AABB of a collider that is in the world (false when it is not).
    bool GetBounds(const Collider* c, Bounds& out);

    // Bookkeeping for the components.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);

    // Body state access for Rigidbody (null when the body is not simulated).
    btRigidBody* BulletBody(const Rigidbody* rb);
    // A kinematic body's pose for the next step (either part may be null).
    void SetMoveTarget(Rigidbody* rb, const Vec3* position, const Quat* rotation);

    btDiscreteDynamicsWorld& bulletWorld();
    int stepCount() const { return stepCount_; }
    // Seconds spent inside Bullet's own step call, summed since the world was made.
    double librarySeconds() const { return librarySeconds_; }
    // Times a body was put (back) into Bullet's world since the world was made: once when it
    // joins, then only when its shape or its body settings changed.
    long long bodyReAdds() const;
    size_t colliderCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint32_t ignoredLayers_[32] = {};
    int stepCount_ = 0;
    double librarySeconds_ = 0.0;
    ListenerId stepHook_ = 0, eventHook_ = 0;
};

}  // namespace engine
