/*
 * Plain result types for navmesh queries: a found point, and a path as corners with its status,
 * both starting out as a failed result.
 */
#pragma once
#include <vector>

#include "engine/base/Math.h"

namespace engine {

struct NavMeshHit {
    Vec3 position{0.0f};
    float distance = 0.0f;
    int mask = 0;  // the area bit of the polygon found
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() { corners.clear(); }
    // Zero for a path with fewer than two corners.
    float Length() const {
        float d = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) d += glm::length(corners[i] - corners[i - 1]);
        return d;
    }
};

}  // namespace engine
