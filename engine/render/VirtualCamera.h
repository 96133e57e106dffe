#pragma once
// A virtual camera: a candidate pose and lens for the real camera. The camera brain picks
// the live one (highest priority among the active ones; on a tie the one enabled last) and
// blends between them. Game code moves virtual cameras and changes their lens and noise;
// it never moves the real camera itself.
#include <cstdint>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {

struct LensSettings {
    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClipPlane = 0.1f;
    float FarClipPlane = 500.0f;

    template <class V>
    void Visit(V& v) {
        v("FieldOfView", FieldOfView);
        v("NearClipPlane", NearClipPlane);
        v("FarClipPlane", FarClipPlane);
    }
};

// Handheld shake: the profile gives the base swing (degrees) and rate (cycles per second);
// the gains scale them and are what game code animates.
struct NoiseSettings {
    float AmplitudeGain = 0.0f;
    float FrequencyGain = 1.0f;
    float ProfileAmplitude = 1.0f;
    float ProfileFrequency = 0.5f;

    template <class V>
    void Visit(V& v) {
        v("AmplitudeGain", AmplitudeGain);
        v("FrequencyGain", FrequencyGain);
        v("ProfileAmplitude", ProfileAmplitude);
        v("ProfileFrequency", ProfileFrequency);
    }
};

// What a virtual camera shows: a pose and a lens.
struct CameraState {
    Vec3 position{0.0f};
    Quat rotation = math::Identity();
    LensSettings lens;
};

class VirtualCamera : public Behaviour {
public:
    int Priority = 10;
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    Vec3 FollowOffset{0.0f};  // in the follow target's space
    LensSettings Lens;
    NoiseSettings Noise;

    template <class V>
    void Visit(V& v) {
        v("Priority", Priority);
        v("Follow", Follow);
        v("LookAt", LookAt);
        v("FollowOffset", FollowOffset);
        v("Lens", Lens);
        v("Noise", Noise);
    }

    void OnEnable() override;

    // Moves the camera object to its follow target, turns it to its look-at target, and
    // advances the noise by dt seconds. Called by the brain once a frame.
    void UpdateCameraState(float dt);
    // The pose and lens after UpdateCameraState, with the noise applied.
    CameraState State() const;
    // Order of the last enable; later wins a priority tie.
    uint64_t ActivationOrder() const { return activation_; }

private:
    uint64_t activation_ = 0;
    float noisePhase_ = 0.0f;
};

}  // namespace engine
