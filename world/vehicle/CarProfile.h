#pragma once
// One vehicle model: it drives its raycast vehicle from the rider's input (handbrake on while
// parked), fades the looping engine sound in while ridden and out when parked, and turns its
// camera target by the look input, pulled back behind the vehicle above a forward speed.
// Camera 0 is the first-person view, camera 1 the third-person one.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/physics/RaycastVehicle.h"

class CarInteractor;
class MoviraInputs;

class CarProfile : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Doll;
    engine::Ref<engine::RaycastVehicle> Car;
    engine::Ref<engine::audio::AudioSource> EngineSound;
    engine::Ref<CarInteractor> Interactor;
    std::vector<engine::Ref<engine::Transform>> SpawnPoints;
    std::vector<engine::Ref<engine::GameObject>> Cams;
    engine::Ref<engine::Transform> CameraTarget;
    float CameraSensitivity = 1.0f;
    float TopClamp = 70.0f;
    float BottomClamp = -30.0f;
    float CameraAngleOverride = 0.0f;
    bool LockCameraPosition = false;
    float CameraRecenteringSpeed = 1.0f;
    float CameraRecenteringVelocityThreshold = 20.0f;
    std::string StarterSound;

    template <class V>
    void Visit(V& v) {
        v("Doll", Doll);
        v("Car", Car);
        v("EngineSound", EngineSound);
        v("Interactor", Interactor);
        v("SpawnPoints", SpawnPoints);
        v("Cams", Cams);
        v("CameraTarget", CameraTarget);
        v("CameraSensitivity", CameraSensitivity);
        v("TopClamp", TopClamp);
        v("BottomClamp", BottomClamp);
        v("CameraAngleOverride", CameraAngleOverride);
        v("LockCameraPosition", LockCameraPosition);
        v("CameraRecenteringSpeed", CameraRecenteringSpeed);
        v("CameraRecenteringVelocityThreshold", CameraRecenteringVelocityThreshold);
        v("StarterSound", StarterSound);
    }

    engine::Ref<MoviraInputs> Input;
    bool Active = false;
    engine::Event<> OnInteract;
    float TargetEngineSound = 0.0f;
    float Yaw = 0.0f;
    float Pitch = 0.0f;

    void Awake() override;
    void Update() override;

    void ToggleCam(bool firstPerson);
    void ToggleCam();
    void ToggleAllCam(bool on);
    void PlayStarterSound();
    float GetForwardVelocity() const;
    // The vehicle body (the raycast vehicle's object, or this one).
    engine::Transform& Body() const;

private:
    void Look();
};

// Wraps an angle into -360..360.
float WrapAngle(float degrees);
