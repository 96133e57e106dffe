#pragma once
// A triangle mesh (static geometry: ramps, terrain pieces). `convex` turns it into its convex
// hull, which rigid bodies need to move.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indexes per triangle
    bool convex = false;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("vertices", vertices);
        v("triangles", triangles);
        v("convex", convex);
    }

    // Replaces the mesh; the world rebuilds the shape at the next step or query.
    void SetMesh(std::vector<Vec3> verts, std::vector<int> tris);

    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    void AppendSignature(ShapeSignature& out) const override;

private:
    uint32_t version_ = 0;
};

}  // namespace engine
