#pragma once
// What one frame draws, gathered from the scene without touching any graphics API: the
// view, the sun, the ambient/fog/sky settings, and every visible primitive (mesh renderers
// and character-model parts) as instances grouped by shape and detail level. Objects
// outside the view or beyond the far plane are left out. The window build uploads the
// groups as instanced draws; tests and benchmarks read them directly.
#include <array>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Runtime;
class Camera;

struct DrawView {
    Vec3 position{0.0f, 5.0f, -10.0f};
    Quat rotation = math::Identity();
    float fieldOfView = 60.0f, nearClip = 0.3f, farClip = 1000.0f, aspect = 16.0f / 9.0f;
    Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    bool clearToSolid = false;
    Color background;
};

// Laid out as the GPU reads it: model matrix, normal matrix, colour, and the texture
// (TextureLibrary layer, repeats per metre across and up, unused).
struct DrawInstance {
    Mat4 model;
    glm::mat3 normal;
    Vec4 color;
    Vec4 texture{0.0f, 1.0f, 1.0f, 0.0f};
};

struct DrawList {
    static constexpr int kGroups = kPrimitiveTypeCount * PrimitiveMesh::kLevels;
    static int GroupOf(PrimitiveType t, int level) { return static_cast<int>(t) * PrimitiveMesh::kLevels + level; }

    DrawView view;
    bool hasSun = false;
    Vec3 sunDirection{0.3f, -1.0f, 0.4f};  // the way the light travels, normalised
    Color sunColor = Color::White();
    float sunIntensity = 1.0f;
    float shadowStrength = 1.0f;
    RenderSettings settings;  // a copy of the run's settings for this frame

    std::array<std::vector<DrawInstance>, kGroups> opaque;
    std::array<std::vector<DrawInstance>, kGroups> transparent;
    // Opaque instances that cast shadows, by shape (drawn with the coarse mesh into the
    // shadow map: the silhouette hardly changes and the pass costs a fraction).
    std::array<std::vector<DrawInstance>, kPrimitiveTypeCount> casters;
    int culled = 0;

    size_t InstanceCount() const;
    void Clear();
};

class DrawListBuilder {
public:
    // The view of a camera (or a default one looking at the origin when there is none).
    static DrawView MakeView(const Camera* camera, float aspect);
    // Fills `out` from the current scene of `runtime` (reusing its storage).
    static void Build(Runtime& runtime, float aspect, DrawList& out);
};

}  // namespace engine
