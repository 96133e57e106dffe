/*
 * Drives the first-person body from its inputs. Update settles the vertical speed, tests for
 * ground, moves the character controller and then eases the lens and camera noise; LateUpdate
 * turns the view afterwards. JumpAndGravity runs before GroundedCheck, so it works with the
 * previous frame's ground result, and Move applies the vertical speed it leaves. CanMove stops
 * walking, jumping and looking, while gravity goes on.
 */
#include "world/player/FirstPersonController.h"

#include <cmath>

#include "core/core/Instance.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "world/player/PlayerController.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "state/data/OtherData.h"
#include "state/settings/SettingsMenu.h"
#include "world/player/BodyMotion.h"
#include "world/player/MoviraInputs.h"

GRIYA_COMPONENT(FirstPersonController);

using griya::world::ClampAngle;

void FirstPersonController::Awake() {
    // The lens's own starting value becomes the base that sprinting widens and that other gaits
    // return to.
    if (VCam) DefaultCameraPOV = VCam->Lens.FieldOfView;
    input_ = GetComponent<MoviraInputs>();
    controller_ = GetComponent<engine::CharacterController>();
}

void FirstPersonController::Start() {
    using Solvane::Data::OtherData;
    if (Instance::Has<OtherData>())
        if (auto* other = Instance::Get<OtherData>()) CameraSensitivity = other->FPCamSens;
    if (Instance::Has<SettingsMenu>())
        if (auto* settings = Instance::Get<SettingsMenu>()) {
            engine::Ref<FirstPersonController> self(this);
            // The listener tests a Ref, so a settings change after this body is gone does nothing.
            sensListener_ = settings->OnFPSensChanged.Add(this, [self](float v) {
                if (self) self->CameraSensitivity = v;
            });
        }
    jumpTimeoutDelta_ = JumpTimeout;
    fallTimeoutDelta_ = FallTimeout;
}

void FirstPersonController::OnDestroy() { pitchTween_.Kill(); }

void FirstPersonController::Update() {
    if (!input_) return;
    const float dt = engine::Time::deltaTime;
    const bool moving = input_->move != engine::Vec2(0.0f);
    if (Anim) {
        Anim->SetBool("Run", CanMove && input_->sprint && moving);
        Anim->SetBool("Walk", CanMove && !input_->sprint && moving);
    }
    JumpAndGravity(dt);
    GroundedCheck();
    Move(dt);
    if (VCam) {
        const float target = CanMove && input_->sprint && moving ? DefaultCameraPOV * 1.2f : DefaultCameraPOV;
        // From a base of 60 the sprint target is 72; at dt 0.02 the factor is 0.1, so the first
        // step reaches 61.2. The clamp keeps a long frame from overshooting.
        VCam->Lens.FieldOfView += (target - VCam->Lens.FieldOfView) * engine::math::Clamp01(5.0f * dt);
        engine::Vec2 preset = !moving || !CanMove ? IdleNoisePreset : input_->sprint ? SprintNoisePreset : WalkNoisePreset;
        const float k = engine::math::Clamp01(10.0f * dt);
        VCam->Noise.AmplitudeGain += (preset.x - VCam->Noise.AmplitudeGain) * k;
        VCam->Noise.FrequencyGain += (preset.y - VCam->Noise.FrequencyGain) * k;
    }
}

void FirstPersonController::LateUpdate() { CameraRotation(engine::Time::deltaTime); }

void FirstPersonController::GroundedCheck() {
    const engine::Vec3 p = transform().position();
    // With the default offset of -0.14 the centre lies 0.14 above the body's position, and the 0.5
    // radius reaches 0.36 below it. Triggers are ignored, so they never count as ground.
    Grounded = engine::Physics::CheckSphere({p.x, p.y - GroundedOffset, p.z}, GroundedRadius,
                                            griya::world::GroundMask(GroundLayers),
                                            engine::QueryTriggerInteraction::Ignore);
}

void FirstPersonController::JumpAndGravity(float dt) {
    if (Grounded) {
        fallTimeoutDelta_ = FallTimeout;
        // Keeps fall speed from building up while standing, yet leaves a small downward push that
        // holds the body to the ground.
        if (verticalVelocity_ < 0.0f) verticalVelocity_ = -2.0f;
        if (input_->jump && jumpTimeoutDelta_ <= 0.0f && CanMove) {
            if (Anim && verticalVelocity_ <= 0.0f) Anim->SetTrigger("Jump");
            // The launch speed that just reaches JumpHeight: the defaults give sqrt(1.2 * -2 *
            // -15) = 6. Gravity must be negative for a positive height, or the root is NaN.
            verticalVelocity_ = std::sqrt(JumpHeight * -2.0f * Gravity);
        }
        // Runs down only on the ground and is refilled in the air, so each landing starts a fresh
        // wait before the next jump.
        if (jumpTimeoutDelta_ >= 0.0f) jumpTimeoutDelta_ -= dt;
    } else {
        jumpTimeoutDelta_ = JumpTimeout;
        if (fallTimeoutDelta_ >= 0.0f) fallTimeoutDelta_ -= dt;
        // Drops a press made in the air, so it cannot fire on landing.
        input_->jump = false;
    }
    if (verticalVelocity_ < kTerminalVelocity) verticalVelocity_ += Gravity * dt;
}

void FirstPersonController::Move(float dt) {
    const bool moving = input_->move != engine::Vec2(0.0f);
    float target = input_->sprint ? SprintSpeed : MoveSpeed;
    if (!moving) target = 0.0f;
    engine::Vec3 v = controller_ ? controller_->velocity() : engine::Vec3(0.0f);
    const float current = std::sqrt(v.x * v.x + v.z * v.z);
    const float magnitude = input_->analogMovement ? glm::length(input_->move) : 1.0f;
    // Eases from the controller's measured horizontal speed, so a blocked body picks up from its
    // real pace. From 0 toward 4 at dt 0.02 and rate 10 the first step gives 0.8; within 0.1 of
    // the target the speed snaps to it.
    if (CanMove && std::abs(current - target) > 0.1f)
        speed_ = griya::world::EaseSpeed(current, target * magnitude, dt, SpeedChangeRate);
    else speed_ = target;
    engine::Vec3 dir(0.0f);
    if (moving && CanMove) dir = transform().right() * input_->move.x + transform().forward() * input_->move.y;
    if (!CanMove) speed_ = 0.0f;
    // The direction is normalized so diagonal input is no faster than straight input. The vertical
    // part is added separately and still applies when CanMove has zeroed the speed.
    engine::Vec3 motion = engine::math::Normalized(dir) * (speed_ * dt) + engine::Vec3(0.0f, verticalVelocity_ * dt, 0.0f);
    if (controller_ && controller_->isActiveAndEnabled()) controller_->Move(motion);
}

void FirstPersonController::CameraRotation(float dt) {
    if (!input_ || !CanMove) return;
    const engine::Vec2 look = input_->look;
    // Compares the squared length, so look input shorter than 0.1 is ignored.
    if (glm::dot(look, look) < 0.01f) return;
    const float k = griya::world::LookScale(input_->lookIsDelta, dt) * RotationSpeed * CameraSensitivity;
    // Pitch is kept and clamped here and tilts only the camera target. Yaw turns the whole body,
    // which makes Move's forward and right follow the view.
    pitch_ = ClampAngle(pitch_ + look.y * k, BottomClamp, TopClamp);
    if (CameraTarget) CameraTarget->SetLocalRotation(engine::math::Euler(pitch_, 0.0f, 0.0f));
    transform().Rotate({0.0f, look.x * k, 0.0f});
}

void FirstPersonController::NormalizeRotation(float targetPitch) {
    // Ends a running tween first, so two never write the pitch at once. The setter updates pitch_
    // as well as the camera target, so later look input continues from the eased angle.
    pitchTween_.Kill();
    engine::Ref<FirstPersonController> self(this);
    pitchTween_ = engine::Tweens::Float([self] { return self ? self->pitch_ : 0.0f; },
                                        [self](float p) {
                                            if (!self) return;
                                            self->pitch_ = ClampAngle(p, self->BottomClamp, self->TopClamp);
                                            if (self->CameraTarget)
                                                self->CameraTarget->SetLocalRotation(
                                                    engine::math::Euler(self->pitch_, 0.0f, 0.0f));
                                        },
                                        targetPitch, 1.0f)
                      .SetLink(this);
}
