/*
 * Turns raw touches into pointer events for the derived controls and routes their values to the
 * player's input. Update claims a finger, follows it by its id and lets it go when the touch ends;
 * finger_ is -1 while none is owned. The derived class answers each event and hands its result to
 * a Send method, which drops what `Feeds` does not ask for.
 */
#include "world/controls/VirtualControl.h"

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "world/player/PlayerController.h"
#include "world/player/UICanvasControllerInput.h"
#include "world/probe/PlayerAttackController.h"

void VirtualControl::Update() {
    auto* canvas = GetComponentInParent<engine::ui::Canvas>();
    if (!canvas) return;
    engine::ui::Canvas& root = canvas->rootCanvas();
    const engine::ui::Rect area = engine::ui::RectTransform::WorldRectOf(gameObject());
    const int n = engine::Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const engine::Touch& t = engine::Input::GetTouch(i);
        // Touches are pixels from the bottom left, as canvas points are.
        const engine::Vec2 p = t.position / root.scaleFactor();
        if (finger_ < 0) {
            // Only a touch that begins here is taken, so a finger sliding in from elsewhere does
            // not press the control.
            if (t.phase == engine::TouchPhase::Began && area.Contains(p)) {
                finger_ = t.fingerId;
                OnPointerDown(p);
            }
            continue;
        }
        if (t.fingerId != finger_) continue;
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
            // Cleared before the call, so if the handler disables this control, OnDisable finds no
            // finger and sends no second release.
            finger_ = -1;
            OnPointerUp();
        } else {
            OnDrag(p);
        }
    }
}

// A control hidden in mid-press still releases, so a held value such as a move or a jump does not
// stick.
void VirtualControl::OnDisable() {
    if (finger_ < 0) return;
    finger_ = -1;
    OnPointerUp();
}

void VirtualControl::SendVector(engine::Vec2 v) const {
    if (!Forwarder) return;
    if (Feeds == VirtualInputTarget::Move) Forwarder->VirtualMoveInput(v);
    else if (Feeds == VirtualInputTarget::Look) Forwarder->VirtualLookInput(v);
}

void VirtualControl::SendBool(bool b) const {
    if (!Forwarder) return;
    if (Feeds == VirtualInputTarget::Jump) Forwarder->VirtualJumpInput(b);
}

void VirtualControl::SendClick() const {
    if (Feeds == VirtualInputTarget::Sprint && Forwarder) Forwarder->VirtualSprintInput(true);
    else if (Feeds == VirtualInputTarget::SwitchView) {
        if (auto* p = PlayerController::Main()) p->SwitchPOV();
    } else if (Feeds == VirtualInputTarget::ThrowRock) {
        if (Instance::Has<PlayerAttackController>())
            if (auto* a = Instance::Get<PlayerAttackController>()) a->ThrowRock();
    }
}
