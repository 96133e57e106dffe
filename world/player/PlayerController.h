#pragma once
// The player rig: one first-person and one third-person body, of which only the active one
// is shown and driven. Filed in Instance as "PlayerController"; the one place where the rest
// of the game acts on the player: views, showing and hiding, vehicles, placing, turning,
// and control, which is off while any menu is shown (the walking and action controls hide,
// the bodies stop, a vehicle's input reads zero) and back when the last menu closes. At
// creation the controller's object and both bodies go under one root, "PlayerSetup": the
// player is recognised by that root. Both bodies keep one position: the hidden one follows
// the shown one. The rig falls back to its starting pose when it drops below -400 (checked
// every 3 s). On desktop, O frees the cursor in play and captures it again.
#include <functional>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Tween.h"

class MoviraInputs;
class UICanvasControllerInput;
class FirstPersonController;
class ThirdPersonController;
class PlayerInput;

class PlayerController : public engine::Behaviour {
public:
    engine::Ref<UICanvasControllerInput> MobileInputs;
    engine::Ref<MoviraInputs> FirstPersonInput, ThirdPersonInput;
    engine::Ref<FirstPersonController> FPController;
    engine::Ref<ThirdPersonController> TPController;
    engine::Ref<engine::GameObject> FirstPersonObject, ThirdPersonObject;
    engine::Ref<engine::Transform> FirstPersonBody, ThirdPersonBody;
    engine::Ref<engine::GameObject> ControlMenu;
    engine::Ref<engine::GameObject> RainFX;

    template <class V>
    void Visit(V& v) {
        v("MobileInputs", MobileInputs);
        v("FirstPersonInput", FirstPersonInput);
        v("ThirdPersonInput", ThirdPersonInput);
        v("FPController", FPController);
        v("TPController", TPController);
        v("FirstPersonObject", FirstPersonObject);
        v("ThirdPersonObject", ThirdPersonObject);
        v("FirstPersonBody", FirstPersonBody);
        v("ThirdPersonBody", ThirdPersonBody);
        v("ControlMenu", ControlMenu);
        v("RainFX", RainFX);
    }

    static constexpr float kFallOutHeight = -400.0f;
    static constexpr float kFallOutCheckSeconds = 3.0f;

    bool IsFirstPerson = true;
    int CamIdx = 0;
    bool Riding = false;
    bool LockPOV = false;
    bool Disabled = false;
    float FreeFalCheckTime = 0.0f;
    engine::Vec3 DefaultPosition{0.0f};
    engine::Quat DefaultRotation{1.0f, 0.0f, 0.0f, 0.0f};

    engine::Event<> OnRideCar;
    engine::Event<> OnLeaveCar;

    // The controller filed in Instance, or null.
    static PlayerController* Main();

    void SwitchPOV();
    void SwitchPOV(bool firstPerson);
    void ToggleControl(bool control, bool HideAllMenu, bool MovementOnly);
    void ToggleInput(bool input);
    void ToggleVisual(bool show);
    void RideVehicle(MoviraInputs* inputs);
    void LeaveVehicle();
    void Respawn(engine::Vec3 position, engine::Quat rotation);
    void Respawn(const engine::Transform& point) { Respawn(point.position(), point.rotation()); }
    void Snap(engine::Vec3 position, engine::Quat rotation);
    void SnapTo(const engine::Transform& point) { Snap(point.position(), point.rotation()); }
    void RotateTo(engine::Vec3 position, float pitch);
    void Disable();
    void Kick() {}

    // The rig's root ("PlayerSetup").
    engine::GameObject* Rig() const;
    // The body of the view in use (first or third person), or null.
    engine::Transform* ActiveBody() const { return IsFirstPerson ? FirstPersonBody.get() : ThirdPersonBody.get(); }
    // The input a vehicle ridden now reads (null when walking).
    MoviraInputs* VehicleInputs() const { return vehicleInputs_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SwitchToFirstPerson();
    void SwitchToThirdPerson();
    void SetPanelChild(int index, bool shown);
    bool MenuShown() const;
    void FallOutCheck();
    engine::Routine InputToggle(bool input);
    PlayerInput* InputOf(bool firstPerson) const;
    engine::Ref<engine::GameObject> rig_;
    engine::Ref<MoviraInputs> vehicleInputs_;
    engine::Tween rotateTween_;
};
