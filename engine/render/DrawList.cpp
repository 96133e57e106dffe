/*
 * Gathers the instances one frame draws. Build clears the list, stores the settings, view and sun,
 * then walks the active objects and passes each primitive to Builder::Add. Add culls by bounding
 * sphere, picks a detail level by distance and files the instance by shape, level and opacity. It
 * reads the view and settings from what Build has already stored, so those steps must come before
 * the walk.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/base/Frame.h"
#include "engine/base/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterModel.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

size_t DrawList::InstanceCount() const {
    // Casters are left out because they are second copies of opaque instances.
    size_t n = 0;
    for (int g = 0; g < kGroups; ++g) n += opaque[g].size() + transparent[g].size();
    return n;
}

// Empties the vectors but keeps their capacity for the next frame. The sun's direction and colour
// are not reset, so they mean something only while hasSun is true.
void DrawList::Clear() {
    for (int g = 0; g < kGroups; ++g) {
        opaque[g].clear();
        transparent[g].clear();
    }
    for (auto& c : casters) c.clear();
    culled = 0;
    hasSun = false;
}

DrawView DrawListBuilder::MakeView(const Camera* camera, float aspect) {
    DrawView v;
    v.aspect = aspect > 0.0f ? aspect : 1.0f;
    if (camera) {
        v.position = camera->transform().position();
        v.rotation = camera->transform().rotation();
        v.fieldOfView = camera->fieldOfView;
        v.nearClip = camera->nearClipPlane;
        v.farClip = camera->farClipPlane;
        v.clearToSolid = camera->clearFlags == CameraClearFlags::SolidColor;
        v.background = camera->backgroundColor;
    } else {
        // Looking from the default position along its own negation points the view at the origin.
        v.rotation = math::LookRotation(-v.position);
    }
    v.view = Camera::ViewMatrix(v.position, v.rotation);
    v.projection = Camera::ProjectionMatrix(v.fieldOfView, v.aspect, v.nearClip, v.farClip);
    v.viewProjection = v.projection * v.view;
    return v;
}

namespace {

// The six planes of the view volume, each as (normal, distance) with the inside positive.
struct Frustum {
    std::array<Vec4, 6> planes;
    explicit Frustum(const Mat4& m) {
        // glm stores columns, so after the transpose t[i] is row i of the matrix. A point is
        // inside when -w <= x <= w, which gives the planes row 3 + row 0 and row 3 - row 0; y and
        // z follow the same way.
        Mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        // Dividing by the normal's length turns the plane test into a world distance that can be
        // compared with a radius.
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    bool SphereVisible(Vec3 c, float r) const {
        // Rejects a sphere only when it lies wholly behind one plane. One near a corner may pass
        // while out of view, which costs a draw but loses nothing visible.
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

struct Builder {
    DrawList& out;
    const Frustum& frustum;
    const RenderSettings& settings;

    void Add(PrimitiveType type, const Mat4& model, const Color& color, bool castShadows,
             Vec4 texture = Vec4(0.0f, 1.0f, 1.0f, 0.0f)) {
        const MeshData& full = PrimitiveMesh::Get(type, 0);
        Vec3 localCentre = (full.boundsMin + full.boundsMax) * 0.5f;
        float localRadius = glm::length(full.boundsMax - full.boundsMin) * 0.5f;
        // The column lengths are the scale along each axis, and the largest keeps the sphere
        // around an unevenly scaled shape. A unit box (radius 0.866) scaled by 1, 3, 1 gets a
        // radius of about 2.6.
        float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        Vec3 centre = Vec3(model * Vec4(localCentre, 1.0f));
        float radius = localRadius * scale;
        if (!frustum.SphereVisible(centre, radius)) {
            ++out.culled;
            return;
        }
        // Measures to the sphere's near side, so a large object keeps its detail: radius 5 with
        // its centre 8 away counts as 3. Inside the sphere it is 0.
        float distance = std::max(glm::length(centre - out.view.position) - radius, 0.0f);
        int level = settings.LodLevel(distance);
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
        DrawInstance inst{model, glm::inverseTranspose(glm::mat3(model)), Vec4(color.r, color.g, color.b, color.a),
                          texture};
        int g = DrawList::GroupOf(type, level);
        bool opaque = color.a >= 0.999f;
        (opaque ? out.opaque[g] : out.transparent[g]).push_back(inst);
        if (opaque && castShadows) out.casters[static_cast<int>(type)].push_back(inst);
    }
};

}  // namespace

void DrawListBuilder::Build(Runtime& runtime, float aspect, DrawList& out) {
    out.Clear();
    out.settings = runtime.Get<RenderSettings>();
    out.view = MakeView(Camera::main(), aspect);
    if (Light* sun = Light::Sun()) {
        out.hasSun = true;
        out.sunDirection = math::Normalized(sun->transform().forward());
        out.sunColor = sun->color;
        out.sunIntensity = sun->intensity;
        out.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    }
    Frustum frustum(out.view.viewProjection);
    Builder b{out, frustum, out.settings};
    for (const auto& obj : runtime.Objects()) {
        if (!obj->activeInHierarchy() || obj->IsDestroyPending()) continue;
        for (const auto& c : obj->components()) {
            if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
                if (r->enabled())
                    b.Add(r->primitive, obj->transform().localToWorldMatrix(), r->DrawColor(0), r->castShadows,
                          r->DrawTexture(0));
            } else if (auto* m = dynamic_cast<CharacterModel*>(c.get())) {
                if (!m->enabled()) continue;
                Mat4 world = obj->transform().localToWorldMatrix();
                // Each part is culled and given its detail level separately.
                for (const CharacterPart& p : m->Parts()) b.Add(p.primitive, world * p.local, p.color, true);
            }
        }
    }
}

}  // namespace engine
