#pragma once
// A camera: lens and what fills the background. The main camera is the enabled camera on
// an object tagged "MainCamera", else the first enabled camera.
#include "engine/data/Visit.h"
#include "engine/base/Color.h"
#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor };

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    template <class V>
    void Visit(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("clearFlags", clearFlags);
        v("backgroundColor", backgroundColor);
    }

    static Camera* main();

    // World to view (view space looks down +Z, +Y up, +X right).
    Mat4 ViewMatrix() const;
    // View to clip for the given width / height; depth to -1..1.
    Mat4 ProjectionMatrix(float aspect) const;
    static Mat4 ViewMatrix(Vec3 position, Quat rotation);
    static Mat4 ProjectionMatrix(float fieldOfView, float aspect, float nearClip, float farClip);
    // A world point in 0..1 viewport coordinates (0,0 bottom left) and its view depth.
    Vec3 WorldToViewportPoint(Vec3 world, float aspect) const;
};

}  // namespace engine

template <>
struct engine::data::EnumNames<engine::CameraClearFlags> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Skybox", 0}, {"SolidColor", 1}};
        return n;
    }
};
