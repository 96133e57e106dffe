#pragma once
// Scatters the rubbish pieces of a group (its direct children) inside a box of the group's
// local space: a random number of them, TrashCount.x up to TrashCount.y - 1, is shown, each
// at a random spot on the floor of the box turned at random about the vertical, tried up to
// 1000 times until its box collider lies wholly inside the box (else the last try stays).
#include <cstdint>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/physics/Bounds.h"

// A minimum and an excluded maximum.
struct TrashCountRange {
    int32_t x = 3;
    int32_t y = 8;
    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
    }
};

class TrashRandomizer : public engine::Behaviour {
public:
    static constexpr int kTries = 1000;

    engine::Vec3 BoundsCenter{0.0f};
    engine::Vec3 BoundsSize{1.0f};
    TrashCountRange TrashCount;

    template <class V>
    void Visit(V& v) {
        v("BoundsCenter", BoundsCenter);
        v("BoundsSize", BoundsSize);
        v("TrashCount", TrashCount);
    }

    void Scramble();
    void DeleteInactiveChilds();
    // All eight corners of `small` inside `big`.
    static bool IsCompletelyInside(const engine::Bounds& small, const engine::Bounds& big);
};
