#pragma once
// Triangle meshes of the primitive shapes, built once on the CPU. The window build uploads
// them; headless code can use them for bounds. Level 0 is the full mesh, level 1 a coarser
// one for objects beyond the level-of-detail distance (boxes, planes and quads have one).
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles; cross(b - a, c - a) points outward
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
};

class PrimitiveMesh {
public:
    static constexpr int kLevels = 2;
    // The cached mesh of a shape at a level of detail (clamped to 0..kLevels-1).
    static const MeshData& Get(PrimitiveType type, int level = 0);
    // Builds a fresh mesh (the cache calls this).
    static MeshData Build(PrimitiveType type, int level);
};

}  // namespace engine
