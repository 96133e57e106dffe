/*
 * Smooths button pushes into a steering vector. Held buttons push TargetInput in LateUpdate; the
 * steer's next Update eases CurrentInput toward it, lets the target decay and sends the result to
 * the forwarder through steerOutputEvent.
 */
#include "world/controls/UIVirtualSteer.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "world/player/UICanvasControllerInput.h"

GRIYA_COMPONENT(UIVirtualSteer);
GRIYA_COMPONENT(UIVirtualSteerButton);

void UIVirtualSteer::Awake() {
    steerOutputEvent.Add(this, [this](engine::Vec2 v) {
        if (Forwarder) Forwarder->VirtualMoveInput(v);
    });
}

void UIVirtualSteer::Push(engine::Vec2 unit) {
    // Clamping per axis lets steering and driving both be full at once, and makes opposite pushes
    // cancel out.
    TargetInput = glm::clamp(TargetInput + unit, engine::Vec2(-1.0f), engine::Vec2(1.0f));
    LastInputTime = engine::Time::realtimeSinceStartup;
}

void UIVirtualSteer::Update() {
    if (engine::Time::realtimeSinceStartup - LastInputTime >= kIdleCutOff) return;
    const float dt = engine::Time::deltaTime;
    // Easing reads the target before it decays. With dt 0.02, damping 1 and a target of 1, the
    // output goes from 0 to 0.1 and the target then drops to 0.6. The clamp keeps a long frame
    // from overshooting.
    CurrentInput += (TargetInput - CurrentInput) * std::clamp(kEaseRate * dt * InputDampingSpeed, 0.0f, 1.0f);
    TargetInput += (engine::Vec2(0.0f) - TargetInput) * std::clamp(kDecayRate * dt, 0.0f, 1.0f);
    steerOutputEvent.Invoke(CurrentInput);
}

void UIVirtualSteer::OnDisable() {
    // The panel hides when the player gets off: nothing pushed now drives the next ride.
    const bool sending = engine::Time::realtimeSinceStartup - LastInputTime < kIdleCutOff;
    CurrentInput = TargetInput = engine::Vec2(0.0f);
    // Minus infinity makes the idle time infinite, so Update stays silent until the next push.
    LastInputTime = -std::numeric_limits<double>::infinity();
    if (sending) steerOutputEvent.Invoke(CurrentInput);
}

void UIVirtualSteerButton::OnPointerDown(engine::Vec2) { Holding = true; }

void UIVirtualSteerButton::OnDrag(engine::Vec2 canvasPoint) {
    // Sliding back on does not resume the hold; that takes a new press.
    if (!engine::ui::RectTransform::WorldRectOf(gameObject()).Contains(canvasPoint)) Holding = false;
}

void UIVirtualSteerButton::OnPointerUp() { Holding = false; }

void UIVirtualSteerButton::LateUpdate() {
    if (!Holding || !TargetSteer) return;
    switch (ButtonType) {
        case SteerButtonType::Left: TargetSteer->OnLeft(); break;
        case SteerButtonType::Right: TargetSteer->OnRight(); break;
        case SteerButtonType::Accelerate: TargetSteer->OnAccelerate(); break;
        case SteerButtonType::Brake: TargetSteer->OnBrake(); break;
        case SteerButtonType::SteeringWheel: break;
    }
}

void UIVirtualSteerButton::OnDisable() {
    VirtualControl::OnDisable();
    // Also clears a hold that no owned finger set, which the base class would not release.
    Holding = false;
}
