/*
 * Passes the rider's input to the vehicle, eases the engine sound and turns the camera target, all
 * from Update and all depending on Input and Active, which are set from outside. Look reads Input
 * unchecked, relying on the test at the top of Update. The interactor's event is passed on as
 * OnInteract, so listeners need to know only the vehicle.
 */
#include "world/vehicle/CarProfile.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "world/player/MoviraInputs.h"
#include "world/vehicle/CarInteractor.h"

GRIYA_COMPONENT(CarProfile);

// Adds or removes a single turn per call: 370 becomes 10, while exactly 360 stays as it is.
float WrapAngle(float degrees) {
    if (degrees < -360.0f) degrees += 360.0f;
    if (degrees > 360.0f) degrees -= 360.0f;
    return degrees;
}

void CarProfile::Awake() {
    if (Interactor) Interactor->OnInteracted.Add(this, [this] { OnInteract.Invoke(); });
    if (EngineSound) EngineSound->volume = 0.0f;
}

engine::Transform& CarProfile::Body() const { return Car ? Car->transform() : transform(); }

float CarProfile::GetForwardVelocity() const { return Car ? Car->ForwardSpeed() : 0.0f; }

void CarProfile::Update() {
    if (!Input) return;
    const float dt = engine::Time::deltaTime;
    TargetEngineSound = Active ? 1.0f : 0.0f;
    if (EngineSound) {
        auto& src = *EngineSound;
        // Each frame closes a share dt of the remaining gap, so at 0.02 s the volume goes 0, 0.02,
        // 0.0396. The clamp keeps a frame longer than one second from overshooting.
        src.volume += (TargetEngineSound - src.volume) * std::clamp(dt, 0.0f, 1.0f);
        if (src.volume > 0.001f && !src.isPlaying()) src.Play();
    }
    if (Car) {
        if (Active) Car->SetInput(Input->move.y, Input->move.x, 0.0f, false);
        else Car->SetInput(0.0f, 0.0f, 0.0f, true);
    }
    auto* mm = Solvane::UI::MenuManager::Main();
    // An open menu stops only the camera; the driving input above has already been passed on.
    if (!(mm && mm->HasMenuShowed())) Look();
}

void CarProfile::Look() {
    const float dt = engine::Time::deltaTime;
    const engine::Vec2 look = Input->look;
    // The squared length is compared, so look input shorter than 0.1 is ignored.
    if (look.x * look.x + look.y * look.y >= 0.01f && !LockCameraPosition) {
        Yaw += look.x * dt * CameraSensitivity * 30.0f;
        Pitch += look.y * dt * CameraSensitivity * 30.0f;
    }
    Yaw = WrapAngle(Yaw);
    Pitch = std::clamp(WrapAngle(Pitch), BottomClamp, TopClamp);
    if (!CameraTarget) return;
    CameraTarget->SetRotation(engine::math::Euler(Pitch + CameraAngleOverride, Yaw, 0.0f));
    if (GetForwardVelocity() > CameraRecenteringVelocityThreshold)
        CameraTarget->SetRotation(
            engine::math::Slerp(CameraTarget->rotation(), Body().rotation(), dt * CameraRecenteringSpeed));
}

void CarProfile::ToggleCam(bool firstPerson) {
    // The size checks allow a model with one camera or none.
    if (Cams.size() > 0 && Cams[0]) Cams[0]->SetActive(firstPerson);
    if (Cams.size() > 1 && Cams[1]) Cams[1]->SetActive(!firstPerson);
}

// Flips each camera on its own, so the two views swap only if they start in opposite states.
void CarProfile::ToggleCam() {
    for (auto& c : Cams)
        if (c) c->SetActive(!c->activeSelf());
}

void CarProfile::ToggleAllCam(bool on) {
    for (auto& c : Cams)
        if (c) c->SetActive(on);
}

void CarProfile::PlayStarterSound() {
    if (!StarterSound.empty()) AudioManager::Play(StarterSound);
}
