/*
 * Passes static calls on to the current run's PhysicsWorld, holding no state of its own. The world
 * is looked up again on each call, so nothing here goes stale when the runtime changes. The few
 * calls that do more than forward reshape their arguments: a line becomes a ray, and a yes-or-no
 * check becomes an overlap query without a result list.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"

namespace engine {

namespace {
// Needs a current runtime, unlike the lookup colliders use when they are disabled.
PhysicsWorld& W() { return PhysicsWorld::Current(); }
}  // namespace

bool Physics::Raycast(Vec3 o, Vec3 d, RaycastHit& hit, float maxDistance, int mask, QTI q) {
    return W().Raycast(o, d, hit, maxDistance, mask, q);
}
bool Physics::Raycast(Vec3 o, Vec3 d, float maxDistance, int mask, QTI q) {
    // The world's query writes its nearest hit somewhere, so a local one takes it and is dropped.
    RaycastHit hit;
    return W().Raycast(o, d, hit, maxDistance, mask, q);
}
std::vector<RaycastHit> Physics::RaycastAll(Vec3 o, Vec3 d, float maxDistance, int mask, QTI q) {
    return W().RaycastAll(o, d, maxDistance, mask, q);
}
void Physics::RaycastAll(Vec3 o, Vec3 d, float maxDistance, int mask, QTI q, std::vector<RaycastHit>& out) {
    W().RaycastAll(o, d, maxDistance, mask, q, out);
}
bool Physics::Linecast(Vec3 a, Vec3 b, RaycastHit& hit, int mask, QTI q) {
    // The ray ends at `b` because its length is the distance between the points: from x 1 to x 4
    // it reaches 3. Equal points give length 0, which the world answers with false.
    return W().Raycast(a, b - a, hit, glm::length(b - a), mask, q);
}
bool Physics::SphereCast(Vec3 o, float r, Vec3 d, RaycastHit& hit, float maxDistance, int mask, QTI q) {
    return W().SphereCast(o, r, d, hit, maxDistance, mask, q);
}
std::vector<RaycastHit> Physics::SphereCastAll(Vec3 o, float r, Vec3 d, float maxDistance, int mask, QTI q) {
    return W().SphereCastAll(o, r, d, maxDistance, mask, q);
}
std::vector<Collider*> Physics::OverlapSphere(Vec3 c, float r, int mask, QTI q) { return W().OverlapSphere(c, r, mask, q); }
std::vector<Collider*> Physics::OverlapCapsule(Vec3 a, Vec3 b, float r, int mask, QTI q) {
    return W().OverlapCapsule(a, b, r, mask, q);
}
std::vector<Collider*> Physics::OverlapBox(Vec3 c, Vec3 h, Quat o, int mask, QTI q) { return W().OverlapBox(c, h, o, mask, q); }
// A null list asks just whether something overlaps, so no vector is filled. The capsule and box
// checks below work the same way.
bool Physics::CheckSphere(Vec3 c, float r, int mask, QTI q) { return W().OverlapSphereInto(c, r, mask, q, nullptr); }
bool Physics::CheckCapsule(Vec3 a, Vec3 b, float r, int mask, QTI q) {
    return W().OverlapCapsuleInto(a, b, r, mask, q, nullptr);
}
bool Physics::CheckBox(Vec3 c, Vec3 h, Quat o, int mask, QTI q) {
    return W().OverlapBoxInto(c, h, o, mask, q, nullptr);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) { W().IgnoreCollision(a, b, ignore); }
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) { return W().GetIgnoreCollision(a, b); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { W().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return W().GetIgnoreLayerCollision(a, b); }
Vec3 Physics::gravity() { return W().gravity(); }
void Physics::SetGravity(Vec3 g) { W().SetGravity(g); }
bool Physics::queriesHitTriggers() { return W().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool v) { W().queriesHitTriggers = v; }
void Physics::SyncTransforms() { W().SyncTransforms(); }

}  // namespace engine
