#pragma once
// Vectors and rotations as save records write them: JSON objects with the keys "x", "y",
// "z" (and "w"), usable wherever the engine's Vec3 / Quat are.
#include "engine/base/Math.h"

namespace Solvane::Data {

struct Vector3Data : engine::Vec3 {
    using engine::Vec3::Vec3;
    Vector3Data() : engine::Vec3(0.0f) {}
    Vector3Data(const engine::Vec3& v) : engine::Vec3(v) {}

    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
        v("z", z);
    }
};

struct QuaternionData : engine::Quat {
    using engine::Quat::Quat;
    // All zero, as a record made without a rotation holds it.
    QuaternionData() : engine::Quat(0.0f, 0.0f, 0.0f, 0.0f) {}
    QuaternionData(const engine::Quat& q) : engine::Quat(q) {}

    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
        v("z", z);
        v("w", w);
    }
};

}  // namespace Solvane::Data
