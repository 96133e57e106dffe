#pragma once
// The first-person body's movement: walk, sprint, jump and gravity on its character
// controller, pitch on CameraTarget and yaw on the body from the look input, the lens
// widening by 20 % while sprinting, and camera noise by gait. All of it waits for CanMove.
// A look rate turns by look x RotationSpeed x CameraSensitivity degrees per 1/60 s; a mouse
// distance turns by the same factor once, whatever the frame time.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Tween.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/VirtualCamera.h"

class PlayerController;
class MoviraInputs;
namespace engine {
class CharacterController;
}

class FirstPersonController : public engine::Behaviour {
public:
    engine::Ref<PlayerController> Player;
    float MoveSpeed = 4.0f;
    float SprintSpeed = 6.0f;
    float RotationSpeed = 1.0f;
    float SpeedChangeRate = 10.0f;
    float JumpHeight = 1.2f;
    float Gravity = -15.0f;
    float JumpTimeout = 0.1f;
    float FallTimeout = 0.15f;
    bool Grounded = true;
    float GroundedOffset = -0.14f;
    float GroundedRadius = 0.5f;
    engine::LayerMask GroundLayers;
    engine::Ref<engine::Transform> CameraTarget;
    float TopClamp = 90.0f;
    float BottomClamp = -90.0f;
    float CameraSensitivity = 1.0f;
    bool CanMove = true;
    engine::Ref<engine::VirtualCamera> VCam;
    engine::Vec2 IdleNoisePreset{0.0f, 1.0f}, WalkNoisePreset{0.3f, 1.5f}, SprintNoisePreset{0.6f, 2.5f};
    engine::Ref<engine::Animator> Anim;

    template <class V>
    void Visit(V& v) {
        v("Player", Player);
        v("MoveSpeed", MoveSpeed);
        v("SprintSpeed", SprintSpeed);
        v("RotationSpeed", RotationSpeed);
        v("SpeedChangeRate", SpeedChangeRate);
        v("JumpHeight", JumpHeight);
        v("Gravity", Gravity);
        v("JumpTimeout", JumpTimeout);
        v("FallTimeout", FallTimeout);
        v("GroundedOffset", GroundedOffset);
        v("GroundedRadius", GroundedRadius);
        v("GroundLayers", GroundLayers);
        v("CameraTarget", CameraTarget);
        v("TopClamp", TopClamp);
        v("BottomClamp", BottomClamp);
        v("VCam", VCam);
        v("IdleNoisePreset", IdleNoisePreset);
        v("WalkNoisePreset", WalkNoisePreset);
        v("SprintNoisePreset", SprintNoisePreset);
        v("Anim", Anim);
    }

    static constexpr float kTerminalVelocity = 53.0f;
    float DefaultCameraPOV = 60.0f;

    void NormalizeRotation(float targetPitch);
    float Pitch() const { return pitch_; }
    float VerticalVelocity() const { return verticalVelocity_; }
    float Speed() const { return speed_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void JumpAndGravity(float dt);
    void GroundedCheck();
    void Move(float dt);
    void CameraRotation(float dt);
    engine::Ref<MoviraInputs> input_;
    engine::Ref<engine::CharacterController> controller_;
    float pitch_ = 0.0f;
    float speed_ = 0.0f;
    float verticalVelocity_ = 0.0f;
    float jumpTimeoutDelta_ = 0.0f;
    float fallTimeoutDelta_ = 0.0f;
    engine::Tween pitchTween_;
    engine::ListenerId sensListener_ = 0;
};
