/*
 * Turns box, sphere, capsule and mesh colliders into Bullet shapes and ties a collider's enabled
 * state to its place in the physics world. Enabling registers the collider; the world later
 * compares its signature with the stored one and calls MakeShape when they differ. Centres are
 * left out of the shapes and applied through the pose. Box, sphere and capsule sizes are clamped
 * to a small positive minimum, so that a zero size or scale still gives a usable shape.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
// Null when there is no runtime or it holds no world. The way out (disable, destroy) goes through
// here, so teardown needs neither.
PhysicsWorld* ExistingWorld() { return Runtime::HasCurrent() ? Runtime::Current().Find<PhysicsWorld>() : nullptr; }

float MaxOf(float a, float b) { return a > b ? a : b; }

// A triangle mesh shape that owns its triangles.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is constructed before the member, so mesh.get() is read while the parameter still
    // owns the triangles. Bullet keeps just that pointer, so mesh_ has to live as long as the
    // shape.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};
}  // namespace

// The derived part is already gone here. Unregister works from the entry alone and calls none of
// the collider's virtual methods.
Collider::~Collider() {
    if (entry_)
        if (auto* w = ExistingWorld()) w->Unregister(this);
}

void Collider::OnEnable() { PhysicsWorld::Current().Register(this); }

void Collider::OnDisable() {
    if (auto* w = ExistingWorld()) w->Unregister(this);
}

// The nearest enabled body wins. A disabled one is passed over and the search goes on upward from
// the collider's own object.
Rigidbody* Collider::attachedRigidbody() const {
    // Walked in place (no list of components made): contact delivery asks this per pair
    // every physics step.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Vec3 Collider::WorldCenter() const { return transform().TransformPoint(center); }

Bounds Collider::bounds() const {
    Bounds b;
    if (entry_)
        if (auto* w = ExistingWorld())
            if (w->GetBounds(this, b)) return b;
    // Not in the world (disabled, inactive): from the current pose.
    auto shape = MakeShape(glm::abs(transform().lossyScale()));
    btVector3 mn, mx;
    Quat r = transform().rotation();
    // The shape takes the absolute scale but the centre the signed one: scale x -2 and centre x 1
    // give a doubled shape centred 2 to the negative side.
    shape->getAabb(bt::Pose(transform().position() + r * (center * transform().lossyScale()), r), mn, mx);
    b.SetMinMax(bt::FromBt(mn), bt::FromBt(mx));
    return b;
}

// The layer does not alter the shape, but pairs are filtered by layer when the broadphase forms
// them. Counting it here makes a layer change rebuild the object, so its pairs are filtered
// afresh.
void Collider::AppendSignature(ShapeSignature& out) const { out.Add(static_cast<float>(gameObject().layer)); }

Transform* Collision::root() const { return transform ? transform->root() : nullptr; }

// A reference is returned, so the case without an object needs a string that outlives the call.
const std::string& Collision::tag() const {
    static const std::string none;
    return gameObject ? gameObject->tag : none;
}

// Shapes ----------------------------------------------------------------------------------

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
    // A flat size (2, 0, 4) at scale 1 gives half extents (1, 0.001, 2).
    Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-3f));
    auto s = std::make_unique<btBoxShape>(bt::ToBt(half));
    return s;
}

void BoxCollider::AppendSignature(ShapeSignature& out) const {
    Collider::AppendSignature(out);
    out.Add({size.x, size.y, size.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at (1, 3, 2)
    // becomes 1.5.
    float s = MaxOf(scale.x, MaxOf(scale.y, scale.z));
    return std::make_unique<btSphereShape>(MaxOf(radius * s, 1e-3f));
}

void SphereCollider::AppendSignature(ShapeSignature& out) const {
    Collider::AppendSignature(out);
    out.Add(radius);
}

std::unique_ptr<btCollisionShape> MakeCapsuleShape(float radius, float height, int direction) {
    radius = MaxOf(radius, 1e-3f);
    // `height` includes both caps while Bullet wants the cylinder between them: height 2 and
    // radius 0.5 leave 1. A height below two radii gives 0, a plain sphere.
    float cylinder = MaxOf(height - 2.0f * radius, 0.0f);
    if (direction == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (direction == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) const {
    int dir = direction < 0 || direction > 2 ? 1 : direction;
    float along = scale[dir];
    // Length follows the capsule's own axis and radius the larger of the other two: direction 1 at
    // scale (2, 3, 1) gives 3 along and 2 across.
    float across = dir == 0 ? MaxOf(scale.y, scale.z) : dir == 1 ? MaxOf(scale.x, scale.z) : MaxOf(scale.x, scale.y);
    return MakeCapsuleShape(radius * across, height * along, dir);
}

void CapsuleCollider::AppendSignature(ShapeSignature& out) const {
    Collider::AppendSignature(out);
    out.Add({radius, height, static_cast<float>(direction)});
}

void MeshCollider::SetMesh(std::vector<Vec3> verts, std::vector<int> tris) {
    vertices = std::move(verts);
    triangles = std::move(tris);
    // The signature holds just the sizes and this counter, so the bump is what reveals new points
    // of the same count.
    ++version_;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vec3 scale) const {
    size_t triCount = triangles.size() / 3;
    auto valid = [&](int i) { return i >= 0 && static_cast<size_t>(i) < vertices.size(); };
    if (convex || triCount == 0) {
        auto hull = std::make_unique<btConvexHullShape>();
        // `false` puts off the bounding box, which is then worked out once after the last point.
        for (const Vec3& v : vertices) hull->addPoint(bt::ToBt(v * scale), false);
        if (vertices.empty()) hull->addPoint(btVector3(0, 0, 0), false);
        hull->recalcLocalAabb();
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    size_t added = 0;
    for (size_t t = 0; t < triCount; ++t) {
        int a = triangles[t * 3], b = triangles[t * 3 + 1], c = triangles[t * 3 + 2];
        if (!valid(a) || !valid(b) || !valid(c)) continue;  // a bad index drops only that triangle
        mesh->addTriangle(bt::ToBt(vertices[a] * scale), bt::ToBt(vertices[b] * scale), bt::ToBt(vertices[c] * scale));
        ++added;
    }
    // With no usable triangle the caller still gets a shape, a tiny sphere.
    if (added == 0) return std::make_unique<btSphereShape>(1e-3f);
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

void MeshCollider::AppendSignature(ShapeSignature& out) const {
    Collider::AppendSignature(out);
    out.Add({static_cast<float>(vertices.size()), static_cast<float>(triangles.size()), static_cast<float>(version_),
             convex ? 1.0f : 0.0f});
}

GRIYA_COMPONENT(BoxCollider);
GRIYA_COMPONENT(SphereCollider);
GRIYA_COMPONENT(CapsuleCollider);
GRIYA_COMPONENT(MeshCollider);

}  // namespace engine
