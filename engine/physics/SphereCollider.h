/*
 * Adds a radius to the common collider fields and declares the overrides that supply the sphere's
 * shape and its signature entry.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("radius", radius);
    }

    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    void AppendSignature(ShapeSignature& out) const override;
};

}  // namespace engine
