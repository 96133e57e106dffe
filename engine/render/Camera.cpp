/*
 * Finds the main camera and builds its view and projection matrices. The member versions feed the
 * object's transform and lens into the static ones, and WorldToViewportPoint chains both matrices
 * to place a world point on the screen.
 */
#include "engine/render/Camera.h"

#include "engine/content/ComponentRegistry.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Frame.h"
#include "engine/base/Transform.h"

namespace engine {

Camera* Camera::main() {
    if (!Runtime::HasCurrent()) return nullptr;
    auto& runtime = Runtime::Current();
    if (Camera* tagged =
            runtime.FirstObjectOfType<Camera>([](Camera* c) { return c->enabled() && c->CompareTag("MainCamera"); }))
        return tagged;
    return runtime.FirstObjectOfType<Camera>([](Camera* c) { return c->enabled(); });
}

Mat4 Camera::ViewMatrix(Vec3 position, Quat rotation) {
    // The rotation is normalized because a drifted quaternion would add scale to the view.
    Mat4 world = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float fov, float aspect, float nearClip, float farClip) {
    fov = std::clamp(fov, 1.0f, 179.0f);
    nearClip = std::max(nearClip, 0.001f);
    // Far stays beyond near, as equal planes would divide by zero: near 0.3 with far 0.1 gives far
    // 0.3003.
    farClip = std::max(farClip, nearClip * 1.001f);
    aspect = aspect > 0.0f ? aspect : 1.0f;
    return glm::perspectiveLH_NO(fov * math::Deg2Rad, aspect, nearClip, farClip);
}

Mat4 Camera::ViewMatrix() const { return ViewMatrix(transform().position(), transform().rotation()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return ProjectionMatrix(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, float aspect) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix(aspect) * view;
    // The point lies in the camera's own plane and cannot be divided, so the centre is returned.
    if (clip.w == 0.0f) return {0.5f, 0.5f, view.z};
    Vec3 ndc = Vec3(clip) / clip.w;
    // Maps -1..1 to 0..1, so 0 becomes 0.5. A negative depth means the point is behind the camera,
    // where x and y come out mirrored.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

GRIYA_COMPONENT(Camera);

}  // namespace engine
