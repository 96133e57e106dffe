#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/PrimitiveMesh.h"

using namespace engine;

namespace {

struct ShapeCase {
    PrimitiveType type;
    Vec3 min, max;
};

const ShapeCase kShapes[] = {
    {PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
    {PrimitiveType::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
};

}  // namespace

// Every shape at every level: sizes in engine units, valid indices, unit normals, and each
// triangle wound so that its face normal agrees with its vertex normals (the window build
// culls back faces by this winding, so a flipped strip would vanish on screen).
TEST(PrimitiveMesh, ShapesHaveEngineSizesAndOutwardWinding) {
    for (const ShapeCase& c : kShapes) {
        for (int level = 0; level < PrimitiveMesh::kLevels; ++level) {
            SCOPED_TRACE(std::string(PrimitiveTypeName(c.type)) + " level " + std::to_string(level));
            const MeshData& m = PrimitiveMesh::Get(c.type, level);
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(m.boundsMin[k], c.min[k], 0.02f);
                EXPECT_NEAR(m.boundsMax[k], c.max[k], 0.02f);
            }
            for (const MeshVertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            int faces = 0;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                ASSERT_LT(m.indices[i + 2], m.vertices.size());
                const MeshVertex& a = m.vertices[m.indices[i]];
                const MeshVertex& b = m.vertices[m.indices[i + 1]];
                const MeshVertex& d = m.vertices[m.indices[i + 2]];
                Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
                if (glm::length(n) < 1e-7f) continue;  // pole slivers
                ++faces;
                EXPECT_GT(glm::dot(n, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
            }
            EXPECT_GT(faces, 0);
        }
    }
}

TEST(PrimitiveMesh, CoarseLevelHasFewerTrianglesForRoundShapes) {
    for (PrimitiveType t : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder})
        EXPECT_LT(PrimitiveMesh::Get(t, 1).indices.size(), PrimitiveMesh::Get(t, 0).indices.size());
    // Levels out of range fall back to the nearest one instead of reading past the cache.
    EXPECT_EQ(&PrimitiveMesh::Get(PrimitiveType::Sphere, 7), &PrimitiveMesh::Get(PrimitiveType::Sphere, 1));
    EXPECT_EQ(&PrimitiveMesh::Get(PrimitiveType::Sphere, -3), &PrimitiveMesh::Get(PrimitiveType::Sphere, 0));
}

TEST(PrimitiveMesh, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < kPrimitiveTypeCount; ++i) {
        auto t = static_cast<PrimitiveType>(i);
        EXPECT_EQ(ParsePrimitiveType(PrimitiveTypeName(t)), t);
    }
    EXPECT_EQ(ParsePrimitiveType("Cube"), PrimitiveType::Box);
    EXPECT_FALSE(ParsePrimitiveType("Torus").has_value());
    EXPECT_FALSE(ParsePrimitiveType("").has_value());
}
