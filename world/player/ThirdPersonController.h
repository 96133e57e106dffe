#pragma once
// The third-person body's movement: the body turns toward the move direction seen from the
// main camera (or keeps facing TargetAim), walks, sprints, jumps and falls on its character
// controller, and drives its animator (every bool and float it sets is mirrored through
// OnBoolAnim / OnFloatAnim for remote copies). Look turns CameraTarget (yaw and pitch),
// which the third-person cameras follow; exactly one of Cameras is active. While a menu is
// shown the body stands still and the look is ignored. Footstep and landing animation
// events above weight 0.5 play their sounds at the body.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/VirtualCamera.h"

class MoviraInputs;
namespace engine {
class CharacterController;
}

class ThirdPersonController : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    float MoveSpeed = 2.0f;
    float SprintSpeed = 5.335f;
    float RotationSmoothTime = 0.12f;
    float SpeedChangeRate = 10.0f;
    std::string LandingAudioClip;
    std::vector<std::string> FootstepAudioClips;
    float FootstepAudioVolume = 0.5f;
    float JumpHeight = 1.2f;
    float Gravity = -15.0f;
    float JumpTimeout = 0.5f;
    float FallTimeout = 0.15f;
    bool Grounded = true;
    float GroundedOffset = -0.14f;
    float GroundedRadius = 0.28f;
    engine::LayerMask GroundLayers;
    engine::Ref<engine::Transform> CameraTarget;
    float TopClamp = 70.0f;
    float BottomClamp = -30.0f;
    float CameraAngleOverride = 0.0f;
    bool LockCameraPosition = false;
    float CameraSensitivity = 1.0f;
    bool CanMove = true;
    engine::Ref<engine::VirtualCamera> VCam;
    std::vector<engine::Ref<engine::GameObject>> Cameras;
    engine::Ref<engine::Transform> TargetAim;
    bool HasMenuShowed = false;
    engine::Ref<engine::Animator> Anim;

    template <class V>
    void Visit(V& v) {
        v("MoveSpeed", MoveSpeed);
        v("SprintSpeed", SprintSpeed);
        v("RotationSmoothTime", RotationSmoothTime);
        v("SpeedChangeRate", SpeedChangeRate);
        v("LandingAudioClip", LandingAudioClip);
        v("FootstepAudioClips", FootstepAudioClips);
        v("FootstepAudioVolume", FootstepAudioVolume);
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
        v("CameraAngleOverride", CameraAngleOverride);
        v("LockCameraPosition", LockCameraPosition);
        v("VCam", VCam);
        v("Cameras", Cameras);
        v("TargetAim", TargetAim);
        v("Anim", Anim);
    }

    engine::Event<const std::string&, bool> OnBoolAnim;
    engine::Event<const std::string&, float> OnFloatAnim;
    static constexpr float kTerminalVelocity = 53.0f;
    float DefaultCameraPOV = 60.0f;

    // Activates camera camIdx and deactivates the others; an index outside the list leaves
    // every camera off.
    void ToggleCamera(int camIdx);
    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }
    float AnimationBlend() const { return animationBlend_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnAnimationEvent(const engine::AnimationEvent& e) override;

private:
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void JumpAndGravity(float dt);
    void GroundedCheck();
    void Move(float dt);
    void CameraRotation(float dt);
    // Puts the shown camera in front of what lies between it and the camera target (a roof,
    // a wall), back at its place when the view is clear.
    void KeepCameraClear();
    std::vector<engine::Vec3> cameraRest_;  // each camera's own place under the target
    engine::Ref<MoviraInputs> input_;
    engine::Ref<engine::CharacterController> controller_;
    float yaw_ = 0.0f, pitch_ = 0.0f;
    float speed_ = 0.0f, animationBlend_ = 0.0f;
    float targetRotation_ = 0.0f, rotationVelocity_ = 0.0f;
    float verticalVelocity_ = 0.0f;
    float jumpTimeoutDelta_ = 0.0f, fallTimeoutDelta_ = 0.0f;
};
