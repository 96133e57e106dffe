/*
 * Declares static functions that let game code query and configure physics without holding a
 * world. Casts report along a path, overlaps list the colliders in a volume, and checks answer yes
 * or no for that volume. Arguments left out take defaults that differ between these groups, above
 * all in the layers they cover. Settings such as gravity and ignored pairs belong to the current
 * world, so they do not carry over to another one.
 */
#pragma once
// The physics queries and settings of the current run, as game code calls them
// (Physics::Raycast(...)). Each forwards to the current runtime's PhysicsWorld.
#include <limits>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Has no instances to manage: its functions are static and its constants are fixed at compile
// time.
class Physics {
public:
    static constexpr int AllLayers = PhysicsWorld::kAllLayers;
    static constexpr int DefaultRaycastLayers = PhysicsWorld::kDefaultRaycastLayers;
    // A mask, not a layer index: bit 2 is the layer named "Ignore Raycast" in the default names.
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    // The default reach of a cast. The world shortens it to a large finite length before working
    // out an end point.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    using QTI = QueryTriggerInteraction;

    // `hit` is written just when the result is true; on a miss it keeps what the caller had in it.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QTI q = QTI::UseGlobal);
    // Sorted nearest first, and empty for a zero direction or a distance that is not positive.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    // Into `out`, reusing its room (for a query made every frame).
    static void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QTI q,
                           std::vector<RaycastHit>& out);
    static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QTI q = QTI::UseGlobal);
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                           int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    // Lists a collider once, at its nearest hit, even if the sphere meets it in several places.
    static std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                 float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                                 QTI q = QTI::UseGlobal);
    // The overlap lists default to AllLayers, whereas the casts and the checks default to
    // DefaultRaycastLayers. The same sphere can therefore give different answers here and in
    // CheckSphere unless the mask is passed.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = AllLayers,
                                                QTI q = QTI::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask = AllLayers,
                                                 QTI q = QTI::UseGlobal);
    // The quaternion is written w first, so (1, 0, 0, 0) means no rotation.
    static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat(1, 0, 0, 0),
                                             int layerMask = AllLayers, QTI q = QTI::UseGlobal);
    static bool CheckSphere(Vec3 center, float radius, int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool CheckCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask = DefaultRaycastLayers,
                             QTI q = QTI::UseGlobal);
    static bool CheckBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat(1, 0, 0, 0),
                         int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);

    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vec3 gravity();
    static void SetGravity(Vec3 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Needed when objects are moved after the world was already synced in the same frame and a
    // query must see their new poses.
    static void SyncTransforms();
};

}  // namespace engine
