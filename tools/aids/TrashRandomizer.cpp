/*
 * Picks a random subset of an object's children and places each by trial: draw a pose, measure the
 * collider's world box, accept it if it fits the group's box. Both boxes are compared in world
 * space. Pieces not picked are only deactivated, so another Scramble may show them, until
 * DeleteInactiveChilds destroys them for good.
 */
#include "tools/aids/TrashRandomizer.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"

GRIYA_COMPONENT(TrashRandomizer);

namespace {

using engine::Mat4;
using engine::Vec3;

// The world box around a box collider in its object's current pose.
engine::Bounds WorldBox(const engine::BoxCollider& box) {
    const Mat4 m = box.transform().localToWorldMatrix();
    Vec3 mn(1e30f), mx(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs: i = 5 is binary 101 and gives +x, -y, +z.
        const Vec3 corner =
            box.center + box.size * 0.5f * Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
        const Vec3 w = Vec3(m * glm::vec4(corner, 1.0f));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    engine::Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

}  // namespace

using engine::Mat4;
using engine::Vec3;

// Touching counts as inside, since only a corner strictly beyond a face is rejected.
bool TrashRandomizer::IsCompletelyInside(const engine::Bounds& small, const engine::Bounds& big) {
    const Vec3 lo = big.min(), hi = big.max();
    for (int i = 0; i < 8; ++i) {
        const Vec3 c(i & 1 ? small.max().x : small.min().x, i & 2 ? small.max().y : small.min().y,
                     i & 4 ? small.max().z : small.min().z);
        if (c.x < lo.x || c.x > hi.x || c.y < lo.y || c.y > hi.y || c.z < lo.z || c.z > hi.z) return false;
    }
    return true;
}

void TrashRandomizer::Scramble() {
    const Mat4 m = transform().localToWorldMatrix();
    const Vec3 worldCenter = Vec3(m * glm::vec4(BoundsCenter, 1.0f));
    // The w of 0 keeps the group's position out of the size, and abs undoes flipped signs: a size
    // of 1 under a scale of -2 becomes 2.
    const Vec3 worldSize = glm::abs(Vec3(m * glm::vec4(BoundsSize, 0.0f)));
    const engine::Bounds box(worldCenter, worldSize);

    const int count = transform().childCount();
    std::vector<std::pair<float, int>> order;
    // Sorting by a random number shuffles the indices; the first ones in that order are shown.
    for (int i = 0; i < count; ++i) order.emplace_back(engine::Random::Value(), i);
    std::sort(order.begin(), order.end());
    const int shown = engine::Random::Range(TrashCount.x, TrashCount.y);

    for (int k = 0; k < count; ++k) {
        engine::GameObject& piece = transform().GetChild(order[static_cast<size_t>(k)].second)->gameObject();
        piece.SetActive(k < shown);
        if (k >= shown || !piece.activeSelf()) continue;
        auto* collider = piece.GetComponent<engine::BoxCollider>();
        if (!collider) continue;
        // Spots are drawn for the piece's origin, so it may overhang the edge, which the test
        // below rejects. A box of 4 and a collider of 1 give a half width of 2.
        const float halfX = std::max(BoundsSize.x / 2.0f, collider->size.x / 2.0f);
        const float halfZ = std::max(BoundsSize.z / 2.0f, collider->size.z / 2.0f);
        for (int attempt = 0; attempt < kTries; ++attempt) {
            piece.transform().SetLocalPosition(
                Vec3(engine::Random::Range(BoundsCenter.x - halfX, BoundsCenter.x + halfX), 0.0f,
                     engine::Random::Range(BoundsCenter.z - halfZ, BoundsCenter.z + halfZ)));
            piece.transform().SetLocalRotation(
                glm::angleAxis(glm::radians(engine::Random::Range(0.0f, 360.0f)), Vec3(0.0f, 1.0f, 0.0f)));
            if (IsCompletelyInside(WorldBox(*collider), box)) break;
        }
    }
}

void TrashRandomizer::DeleteInactiveChilds() {
    std::vector<engine::GameObject*> gone;
    // Collects first and destroys afterwards, because removing a child during the loop would shift
    // the indices of those behind it.
    for (int i = 0; i < transform().childCount(); ++i) {
        auto& child = transform().GetChild(i)->gameObject();
        if (!child.activeSelf()) gone.push_back(&child);
    }
    for (auto* g : gone) engine::Runtime::Current().DestroyImmediate(g);
}
