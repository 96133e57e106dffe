/*
 * Turns one finger's path into a vector, in one of two ways. As a stick, OnDrag measures from the
 * press point, which lastMousePos keeps for the whole press. As a swipe pad, OnDrag just records
 * the finger, and LateUpdate sends the travel and moves lastMousePos along. Both ways end in
 * Output, which applies the inversions.
 */
#include "world/controls/UIVirtualJoystick.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(UIVirtualJoystick);

void UIVirtualJoystick::Start() {
    if (JoystickBody) JoystickBody->gameObject().SetActive(false);
}

engine::Vec2 UIVirtualJoystick::Local(engine::Vec2 canvasPoint) const {
    const engine::ui::Rect area = engine::ui::RectTransform::WorldRectOf(gameObject());
    return canvasPoint - engine::Vec2(area.x, area.y);
}

void UIVirtualJoystick::Output(engine::Vec2 v) {
    if (invertXOutputValue) v.x = -v.x;
    if (invertYOutputValue) v.y = -v.y;
    joystickOutputEvent.Invoke(v);
    SendVector(v);
}

void UIVirtualJoystick::OnPointerDown(engine::Vec2 canvasPoint) {
    dragging = true;
    if (JoystickBody) {
        JoystickBody->gameObject().SetActive(true);
        JoystickBody->SetPosition(canvasPoint);
        if (JoystickHead) JoystickHead->SetPosition(canvasPoint);
    }
    // Both points start equal, so a pad press without movement outputs zero rather than a jump
    // from the previous press.
    lastMousePos = MousePos = Local(canvasPoint);
}

void UIVirtualJoystick::OnDrag(engine::Vec2 canvasPoint) {
    const engine::Vec2 p = Local(canvasPoint);
    if (JoystickHead && JoystickBody) {
        const engine::ui::Rect base = JoystickBody->WorldRect();
        const float range = JoystickHandleRange * std::min(base.width, base.height);
        engine::Vec2 offset = canvasPoint - JoystickBody->position();
        // With a 200 by 100 base and a range of 0.7, the knob stops 70 units from the centre.
        if (glm::length(offset) > range) offset = glm::normalize(offset) * range;
        JoystickHead->SetPosition(JoystickBody->position() + offset);
    }
    if (AsJoystick) {
        engine::Vec2 out = (p - lastMousePos) * joystickMultiplier;
        // Shorter drags keep their length for partial input; the test also keeps a zero vector out
        // of normalize.
        if (glm::length(out) > 1.0f) out = glm::normalize(out);
        Output(out);
    } else {
        MousePos = p;
    }
}

void UIVirtualJoystick::LateUpdate() {
    if (AsJoystick || !dragging) return;
    Output((MousePos - lastMousePos) * sensitivity);
    lastMousePos = MousePos;
}

void UIVirtualJoystick::OnPointerUp() {
    dragging = false;
    if (JoystickBody) JoystickBody->gameObject().SetActive(false);
    Output(engine::Vec2(0.0f));
}
