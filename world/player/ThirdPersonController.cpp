/*
 * Walks, jumps and turns the third-person body and steers its camera from the state held in
 * MoviraInputs. Update settles the vertical speed, tests the ground and then lets Move join
 * vertical and horizontal speed in one controller move, so the jump logic works with the ground
 * state of the frame before. LateUpdate turns the camera target and pulls the active camera in
 * front of obstacles, after Update has moved the body. A shown menu stops walking and looking,
 * while gravity goes on.
 */
#include "world/player/ThirdPersonController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "state/data/OtherData.h"
#include "state/settings/SettingsMenu.h"
#include "world/player/BodyMotion.h"
#include "world/player/MoviraInputs.h"

GRIYA_COMPONENT(ThirdPersonController);

using griya::world::ClampAngle;

namespace {
constexpr float kRadToDeg = 57.29578f;
}

void ThirdPersonController::Awake() {
    if (VCam) DefaultCameraPOV = VCam->Lens.FieldOfView;
    input_ = GetComponent<MoviraInputs>();
    controller_ = GetComponent<engine::CharacterController>();
    cameraRest_.clear();
    // Empty camera slots get an entry too, so that the indexes of cameraRest_ and Cameras stay
    // paired.
    for (auto& cam : Cameras) cameraRest_.push_back(cam ? cam->transform().localPosition() : engine::Vec3(0.0f));
}

void ThirdPersonController::Start() {
    using Solvane::Data::OtherData;
    if (Instance::Has<OtherData>())
        if (auto* other = Instance::Get<OtherData>()) CameraSensitivity = other->TPCamSens;
    engine::Ref<ThirdPersonController> self(this);
    if (Instance::Has<SettingsMenu>())
        if (auto* settings = Instance::Get<SettingsMenu>())
            settings->OnTPSensChanged.Add(this, [self](float v) {
                if (self) self->CameraSensitivity = v;
            });
    // Starts from the target's present heading; otherwise the first LateUpdate would swing the
    // camera to the default yaw.
    if (CameraTarget) yaw_ = CameraTarget->eulerAngles().y;
    if (auto* mm = Solvane::UI::MenuManager::Main()) {
        mm->OnMenuShowedCallback.Add(this, [self] {
            if (self) self->HasMenuShowed = true;
        });
        mm->OnMenuClosedCallback.Add(this, [self] {
            if (self) self->HasMenuShowed = false;
        });
        // The events report changes only, so a menu that is already open has to be read once here.
        HasMenuShowed = mm->HasMenuShowed();
    }
    jumpTimeoutDelta_ = JumpTimeout;
    fallTimeoutDelta_ = FallTimeout;
}

void ThirdPersonController::ToggleCamera(int camIdx) {
    // An index outside the list switches off all the cameras in it.
    for (size_t i = 0; i < Cameras.size(); ++i)
        if (Cameras[i]) Cameras[i]->SetActive(static_cast<int>(i) == camIdx);
}

void ThirdPersonController::SetBool(const std::string& name, bool value) {
    if (Anim) Anim->SetBool(name, value);
    OnBoolAnim.Invoke(name, value);
}

void ThirdPersonController::SetFloat(const std::string& name, float value) {
    if (Anim) Anim->SetFloat(name, value);
    OnFloatAnim.Invoke(name, value);
}

void ThirdPersonController::Update() {
    if (!input_) return;
    const float dt = engine::Time::deltaTime;
    JumpAndGravity(dt);
    GroundedCheck();
    Move(dt);
    if (VCam) {
        const bool moving = input_->move != engine::Vec2(0.0f);
        const float target = !HasMenuShowed && input_->sprint && moving ? DefaultCameraPOV * 1.2f : DefaultCameraPOV;
        // Closes a share of the remaining gap each frame: from 50 toward 60 at dt 0.02 the share
        // is 0.1, giving 51. The clamp keeps a long frame from overshooting.
        VCam->Lens.FieldOfView += (target - VCam->Lens.FieldOfView) * engine::math::Clamp01(5.0f * dt);
    }
}

void ThirdPersonController::LateUpdate() {
    CameraRotation(engine::Time::deltaTime);
    KeepCameraClear();
}

void ThirdPersonController::KeepCameraClear() {
    constexpr float kRadius = 0.2f;   // the camera's own room
    constexpr float kNearest = 0.3f;  // never closer to the target than this
    if (!CameraTarget) return;
    const engine::Transform* rig = transform().root();
    for (size_t i = 0; i < Cameras.size() && i < cameraRest_.size(); ++i) {
        engine::GameObject* cam = Cameras[i].get();
        if (!cam || !cam->activeSelf()) continue;
        engine::Transform* parent = cam->transform().parent();
        if (!parent) continue;
        const engine::Vec3 from = CameraTarget->position();
        // Worked out from the stored rest position, not from the present, perhaps shortened one,
        // so the camera moves back out once the obstacle is gone.
        const engine::Vec3 want = parent->TransformPoint(cameraRest_[i]);
        const engine::Vec3 gap = want - from;
        const float distance = glm::length(gap);
        engine::Vec3 place = want;
        // A camera this near stays at its rest position, which also keeps the division below away
        // from zero.
        if (distance > kNearest) {
            const engine::Vec3 dir = gap / distance;
            float clear = distance;
            for (const auto& hit :
                 engine::Physics::SphereCastAll(from, kRadius, dir, distance, engine::Physics::DefaultRaycastLayers,
                                                engine::QueryTriggerInteraction::Ignore)) {
                // The player's own colliders can lie on the path and would pull the camera in, so
                // whatever shares the rig's root is skipped.
                if (!hit.collider || hit.collider->transform().IsChildOf(rig)) continue;
                clear = std::min(clear, hit.distance);
            }
            // With the camera 4 away, a hit at 1.8 places it at 1.8, while a hit at 0.1 still
            // leaves it at 0.3.
            place = from + dir * std::max(clear, kNearest);
        }
        cam->transform().SetPosition(place);
    }
}

void ThirdPersonController::GroundedCheck() {
    const engine::Vec3 p = transform().position();
    // The offset is subtracted, so a positive GroundedOffset lowers the sphere's centre and a
    // negative one raises it.
    Grounded = engine::Physics::CheckSphere({p.x, p.y - GroundedOffset, p.z}, GroundedRadius,
                                            griya::world::GroundMask(GroundLayers),
                                            engine::QueryTriggerInteraction::Ignore);
    SetBool("Grounded", Grounded);
}

void ThirdPersonController::JumpAndGravity(float dt) {
    if (Grounded) {
        fallTimeoutDelta_ = FallTimeout;
        SetBool("Jump", false);
        SetBool("FreeFall", false);
        // A small downward speed keeps the body pressed to the ground on slopes, and fall speed
        // does not pile up while it stands.
        if (verticalVelocity_ < 0.0f) verticalVelocity_ = -2.0f;
        if (input_->jump && jumpTimeoutDelta_ <= 0.0f && CanMove) {
            // The launch speed that peaks at JumpHeight: height 1.2 with gravity -15 gives the
            // root of 36, which is 6. Gravity must be negative here, or the root has no real
            // value.
            verticalVelocity_ = std::sqrt(JumpHeight * -2.0f * Gravity);
            SetBool("Jump", true);
        }
        // Counts down on the ground only and is refilled in the air, so a landing is followed by a
        // pause before the next jump.
        if (jumpTimeoutDelta_ >= 0.0f) jumpTimeoutDelta_ -= dt;
    } else {
        jumpTimeoutDelta_ = JumpTimeout;
        // FreeFall waits until FallTimeout has run out, so a short drop such as a step does not
        // start the falling animation.
        if (fallTimeoutDelta_ >= 0.0f) fallTimeoutDelta_ -= dt;
        else SetBool("FreeFall", true);
        // A press made in the air is discarded and does not turn into a jump on landing.
        input_->jump = false;
    }
    if (verticalVelocity_ < kTerminalVelocity) verticalVelocity_ += Gravity * dt;
}

void ThirdPersonController::Move(float dt) {
    const bool moving = input_->move != engine::Vec2(0.0f);
    float target = input_->sprint ? SprintSpeed : MoveSpeed;
    if (!moving) target = 0.0f;
    engine::Vec3 v = controller_ ? controller_->velocity() : engine::Vec3(0.0f);
    // Vertical speed is left out, so falling does not count as walking pace.
    const float current = std::sqrt(v.x * v.x + v.z * v.z);
    float magnitude = input_->analogMovement ? glm::length(input_->move) : 1.0f;
    if (HasMenuShowed) target = magnitude = 0.0f;
    if (std::abs(current - target) > 0.1f)
        speed_ = griya::world::EaseSpeed(current, target * magnitude, dt, SpeedChangeRate);
    else speed_ = target;
    // EaseSpeed may still be slowing down from the current velocity; under a menu the body has to
    // stop at once.
    if (HasMenuShowed) speed_ = 0.0f;
    animationBlend_ = engine::math::Lerp(animationBlend_, target, engine::math::Clamp01(dt * SpeedChangeRate));
    if (animationBlend_ < 0.01f) animationBlend_ = 0.0f;

    const float bodyYaw = transform().eulerAngles().y;
    if (moving && !HasMenuShowed && !TargetAim) {
        const engine::Camera* cam = engine::Camera::main();
        const float camYaw = cam ? cam->transform().eulerAngles().y : 0.0f;
        // With x first, the angle is measured from forward: a move of (1, 0) gives 90 degrees, and
        // with the camera at 30 the heading is 120.
        targetRotation_ = std::atan2(input_->move.x, input_->move.y) * kRadToDeg + camYaw;
        // Critically damped turn the shorter way round.
        float delta = std::fmod(targetRotation_ - bodyYaw + 540.0f, 360.0f) - 180.0f;
        // With the body at 350 and a target of 10, delta is 200 - 180 = 20, so the turn runs on to
        // 370 instead of going back 340 degrees.
        const float yaw = engine::math::SmoothDamp(bodyYaw, bodyYaw + delta, rotationVelocity_, RotationSmoothTime, dt);
        transform().SetRotation(engine::math::Euler(0.0f, yaw, 0.0f));
    } else if (TargetAim && !HasMenuShowed) {
        engine::Vec3 to = TargetAim->position() - transform().position();
        to.y = 0.0f;
        if (glm::dot(to, to) > 1e-6f) transform().SetRotation(engine::math::LookRotation(glm::normalize(to)));
        const float wd = Anim ? Anim->GetFloat("WalkDirection") : 0.0f;
        SetFloat("WalkDirection", wd + (input_->move.x - wd) * engine::math::Clamp01(2.0f * dt));
        // The motion below follows targetRotation_, so it is brought in line with the aimed body.
        targetRotation_ = transform().eulerAngles().y;
    }
    const engine::Vec3 dir = engine::math::Euler(0.0f, targetRotation_, 0.0f) * engine::math::Forward();
    const engine::Vec3 motion = dir * (speed_ * dt) + engine::Vec3(0.0f, verticalVelocity_ * dt, 0.0f);
    if (controller_ && controller_->isActiveAndEnabled()) controller_->Move(motion);
    SetFloat("Speed", animationBlend_);
    SetFloat("MotionSpeed", magnitude);
}

void ThirdPersonController::CameraRotation(float dt) {
    if (HasMenuShowed || !input_) return;
    const engine::Vec2 look = input_->look;
    // Compares the squared length, so a look shorter than 0.1 is ignored.
    if (glm::dot(look, look) >= 0.01f && !LockCameraPosition) {
        const float k = griya::world::LookScale(input_->lookIsDelta, dt) * CameraSensitivity;
        yaw_ += look.x * k;
        pitch_ += look.y * k;
    }
    yaw_ = ClampAngle(yaw_, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    pitch_ = ClampAngle(pitch_, BottomClamp, TopClamp);
    if (CameraTarget) CameraTarget->SetRotation(engine::math::Euler(pitch_ + CameraAngleOverride, yaw_, 0.0f));
}

void ThirdPersonController::OnAnimationEvent(const engine::AnimationEvent& e) {
    // While two clips blend, both can send the same event; hearing just the one above half weight
    // avoids doubled steps.
    if (e.weight <= 0.5f) return;
    const engine::Vec3 at = controller_ ? controller_->WorldCenter() : transform().position();
    if (e.functionName == "OnFootstep" && !FootstepAudioClips.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(FootstepAudioClips.size()));
        AudioManager::Play3D(FootstepAudioClips[static_cast<size_t>(i)], at, FootstepAudioVolume);
    } else if (e.functionName == "OnLand" && !LandingAudioClip.empty()) {
        AudioManager::Play3D(LandingAudioClip, at, FootstepAudioVolume);
    }
}
