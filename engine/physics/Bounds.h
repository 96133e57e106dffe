#pragma once
// An axis-aligned box in world space: what colliders report as their bounds, and what doors
// test the player against.
#include <algorithm>

#include "engine/base/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half the size

    Bounds() = default;
    Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void SetMinMax(Vec3 mn, Vec3 mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    // Grows the box by `amount` in each dimension (amount / 2 on every side).
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }
    void Expand(Vec3 amount) { extents += amount * 0.5f; }
    void Encapsulate(Vec3 p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    // Points on the faces count as inside.
    bool Contains(Vec3 p) const {
        Vec3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    bool Intersects(const Bounds& b) const {
        Vec3 amn = min(), amx = max(), bmn = b.min(), bmx = b.max();
        return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
               amx.z >= bmn.z;
    }
    Vec3 ClosestPoint(Vec3 p) const { return glm::clamp(p, min(), max()); }
    float SqrDistance(Vec3 p) const {
        Vec3 d = p - ClosestPoint(p);
        return glm::dot(d, d);
    }
};

}  // namespace engine
