/*
 * Builds the triangles of the primitive shapes at each detail level and caches them. Flat faces
 * come from AddQuad; round shapes list a half outline as ProfilePoints, which BuildRevolution
 * sweeps around Y. The helpers append to the mesh and offset their indices by the vertices already
 * there, so one shape can be joined from several pieces. Triangles are wound so that the cross
 * product of their edges points outward, and new pieces must keep to that.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // a b c d go round the face so that cross(b - a, c - a) is along n.
    auto base = static_cast<uint32_t>(m.vertices.size());
    // Corners are not shared between faces, so each face keeps its own flat normal; a box
    // therefore has 24 vertices.
    for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void BuildBox(MeshData& m) {
    const float h = 0.5f;
    // For each face: the outward normal and two axes across it with cross(u, v) = n.
    struct Face {
        Vec3 n, u, v;
    };
    const std::array<Face, 6> faces = {{
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    }};
    for (const Face& f : faces) {
        Vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, f.n);
    }
}

// A surface of revolution around Y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
    float radius, y;
    Vec2 normal;  // (outward radial, up)
};

void BuildRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    // One vertex more than there are segments: the last repeats the first one's position, so the
    // index a + 1 needs no wrap at the seam.
    const auto ringSize = static_cast<uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float cx = std::sin(a), cz = std::cos(a);
            m.vertices.push_back({{p.radius * cx, p.y, p.radius * cz},
                                  glm::normalize(Vec3(p.normal.x * cx, p.normal.y, p.normal.x * cz))});
        }
    }
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        // Two equal neighbouring rings would make a band without area. The halves of a sphere meet
        // this way at the equator, while those of a capsule differ in y and so the band between
        // them becomes its straight side.
        if (profile[r].y == profile[r + 1].y && profile[r].radius == profile[r + 1].radius) continue;
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // With 24 segments a ring has 25 vertices, so ring 1 starts at base + 25 and the
            // vertex above it is at base + 50.
            uint32_t a = base + static_cast<uint32_t>(r) * ringSize + s;
            uint32_t b = a + 1;
            uint32_t c = a + ringSize;
            uint32_t d = c + 1;
            // Profile runs bottom to top; angle grows from +Z toward +X.
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
    }
}

// Uses vertices of its own rather than the side's, so the rim keeps a hard edge in the shading.
// Facing down swaps two corners to turn the winding over.
void AddDisc(MeshData& m, float y, float radius, bool up, int segments) {
    auto centre = static_cast<uint32_t>(m.vertices.size());
    Vec3 n(0, up ? 1.0f : -1.0f, 0);
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, n});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        uint32_t a = centre + 1 + s, b = a + 1;
        if (up) m.indices.insert(m.indices.end(), {centre, a, b});
        else m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

void AddHemisphere(std::vector<ProfilePoint>& profile, float radius, float centreY, bool top, int rings) {
    for (int i = 0; i <= rings; ++i) {
        // Gives rings + 1 points, both ends included. With 4 rings the bottom half has latitudes
        // -90, -67.5, -45, -22.5 and 0 degrees.
        float t = static_cast<float>(i) / static_cast<float>(rings);
        // bottom: from the pole (-90 deg) up to the equator; top: equator up to the pole
        float lat = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        float r = std::cos(lat) * radius, y = std::sin(lat) * radius;
        // Rounding can make the cosine at a pole slightly negative, so the radius is held at zero
        // or above.
        profile.push_back({std::max(r, 0.0f), centreY + y, {std::cos(lat), std::sin(lat)}});
    }
}

}  // namespace

MeshData PrimitiveMesh::Build(PrimitiveType type, int level) {
    // A level out of range takes the nearest one there is.
    level = std::clamp(level, 0, kLevels - 1);
    const int segments = level == 0 ? 24 : 12;  // multiples of 4 reach the full width on both axes
    const int rings = level == 0 ? 8 : 4;
    MeshData m;
    switch (type) {
        case PrimitiveType::Box: BuildBox(m); break;
        case PrimitiveType::Sphere: {
            std::vector<ProfilePoint> profile;
            AddHemisphere(profile, 0.5f, 0.0f, false, rings);
            AddHemisphere(profile, 0.5f, 0.0f, true, rings);
            BuildRevolution(m, profile, segments);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<ProfilePoint> profile;
            // Caps of radius 0.5 centred at y = -0.5 and 0.5 make the capsule 2 high, a size
            // CharacterModel's limb scaling relies on.
            AddHemisphere(profile, 0.5f, -0.5f, false, rings / 2);
            AddHemisphere(profile, 0.5f, 0.5f, true, rings / 2);
            BuildRevolution(m, profile, segments);
            break;
        }
        case PrimitiveType::Cylinder: {
            // Two profile points with level normals make the open side; the discs close its ends.
            BuildRevolution(m, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, segments);
            AddDisc(m, 1.0f, 0.5f, true, segments);
            AddDisc(m, -1.0f, 0.5f, false, segments);
            break;
        }
        case PrimitiveType::Plane:
            AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
            break;
        case PrimitiveType::Quad:
            AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
            break;
    }
    if (!m.vertices.empty()) {
        // Starts from a real vertex so that the origin is not counted in. DrawList takes its
        // culling sphere from these bounds.
        m.boundsMin = m.boundsMax = m.vertices[0].position;
        for (const MeshVertex& v : m.vertices) {
            m.boundsMin = glm::min(m.boundsMin, v.position);
            m.boundsMax = glm::max(m.boundsMax, v.position);
        }
    }
    return m;
}

const MeshData& PrimitiveMesh::Get(PrimitiveType type, int level) {
    static std::array<std::array<MeshData, kLevels>, kPrimitiveTypeCount> cache;
    static std::once_flag once;
    // The first call builds every shape and level, and other threads calling meanwhile wait for
    // it. The table is not changed afterwards, so returned references stay valid and can be read
    // without a lock.
    std::call_once(once, [] {
        for (int t = 0; t < kPrimitiveTypeCount; ++t)
            for (int l = 0; l < kLevels; ++l) cache[t][l] = Build(static_cast<PrimitiveType>(t), l);
    });
    // The type is used as an index unchecked, so it must be a real enumerator; the level is
    // clamped.
    return cache[static_cast<int>(type)][std::clamp(level, 0, kLevels - 1)];
}

}  // namespace engine
