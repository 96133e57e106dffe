#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule whose total height (caps included) runs along `direction` (0 X, 1 Y, 2 Z).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }

    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    void AppendSignature(ShapeSignature& out) const override;
};

// A capsule shape in Bullet terms (shared with the character controller).
std::unique_ptr<btCollisionShape> MakeCapsuleShape(float radius, float height, int direction);

}  // namespace engine
