/*
 * Drives a real camera from the virtual ones. Each late update lets the active virtual cameras
 * compute their state, picks the live one by priority, and writes its pose and lens to this
 * object. When the pick changes, the output either cuts or blends from the last shown state, so
 * output_ must hold what was shown before the change is handled.
 */
#include "engine/render/CameraBrain.h"

#include "engine/content/ComponentRegistry.h"

#include <algorithm>

#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

float Ease(CameraBlendStyle style, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Smoothstep: slow at both ends, so t 0.25 gives 0.15625 and 0.5 stays 0.5.
    if (style == CameraBlendStyle::EaseInOut) return t * t * (3.0f - 2.0f * t);
    return t;
}

CameraState Mix(const CameraState& a, const CameraState& b, float t) {
    CameraState s;
    s.position = a.position + (b.position - a.position) * t;
    s.rotation = glm::slerp(a.rotation, b.rotation, t);
    s.lens.FieldOfView = a.lens.FieldOfView + (b.lens.FieldOfView - a.lens.FieldOfView) * t;
    s.lens.NearClipPlane = a.lens.NearClipPlane + (b.lens.NearClipPlane - a.lens.NearClipPlane) * t;
    s.lens.FarClipPlane = a.lens.FarClipPlane + (b.lens.FarClipPlane - a.lens.FarClipPlane) * t;
    return s;
}

}  // namespace

// Highest priority wins, and a tie goes to the higher activation order. The list is filled again,
// so cameras made during the updates can be picked. Null when none is active.
VirtualCamera* CameraBrain::PickLive() {
    VirtualCamera* best = nullptr;
    Runtime::Current().FindObjectsOfType(cameras_);
    for (VirtualCamera* v : cameras_) {
        if (!v->isActiveAndEnabled()) continue;
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->ActivationOrder() > best->ActivationOrder()))
            best = v;
    }
    return best;
}

// Unscaled time keeps blends running while the game's time is slowed or paused.
void CameraBrain::LateUpdate() { ManualUpdate(Time::unscaledDeltaTime); }

void CameraBrain::ManualUpdate(float dt) {
    // Only this brain fills the list, and objects are freed after the frame, so a camera's
    // update that makes or removes cameras leaves the walk sound.
    Runtime::Current().FindObjectsOfType(cameras_);
    for (VirtualCamera* v : cameras_)
        if (v->isActiveAndEnabled()) v->UpdateCameraState(dt);

    VirtualCamera* pick = PickLive();
    if (pick != live_.get()) {
        // The first camera shown, or one that follows a frame with no pick, cuts because there is
        // nothing to blend from.
        bool canBlend = hasOutput_ && live_.get() != nullptr && pick != nullptr &&
                        DefaultBlendStyle != CameraBlendStyle::Cut && DefaultBlendTime > 0.0f;
        // A blend interrupted by another change starts from what the camera shows now.
        blending_ = canBlend;
        // The frame of the change shows the old state unchanged; time is added from the next
        // update on.
        blendElapsed_ = 0.0f;
        blendFrom_ = output_;
        live_ = pick;
    } else if (blending_) {
        blendElapsed_ += std::max(dt, 0.0f);
    }
    if (!pick) return;  // nothing to show: the camera keeps its own pose

    CameraState target = pick->State();
    if (blending_) {
        // With a blend time of 2 s, 0.5 s elapsed gives 0.25. The target is read anew each frame,
        // so the blend follows a moving camera.
        float t = blendElapsed_ / DefaultBlendTime;
        if (t >= 1.0f) {
            blending_ = false;
            output_ = target;
        } else {
            output_ = Mix(blendFrom_, target, Ease(DefaultBlendStyle, t));
        }
    } else {
        output_ = target;
    }
    hasOutput_ = true;

    transform().SetPositionAndRotation(output_.position, output_.rotation);
    if (Camera* cam = GetComponent<Camera>()) {
        cam->fieldOfView = output_.lens.FieldOfView;
        cam->nearClipPlane = output_.lens.NearClipPlane;
        cam->farClipPlane = output_.lens.FarClipPlane;
    }
}

GRIYA_COMPONENT(CameraBrain);

}  // namespace engine
