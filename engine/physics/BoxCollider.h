/*
 * A collider whose one field of its own, size, is visited after the base's; it overrides shape and
 * signature.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("size", size);
    }

    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    void AppendSignature(ShapeSignature& out) const override;
};

}  // namespace engine
