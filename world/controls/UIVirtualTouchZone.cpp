/*
 * Sends the drag from the press point as a vector and shows a handle where the press began. The
 * base class's touch events drive it, and Output is the one way out.
 */
#include "world/controls/UIVirtualTouchZone.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(UIVirtualTouchZone);

void UIVirtualTouchZone::Start() {
    if (handleRect) handleRect->gameObject().SetActive(false);
}

void UIVirtualTouchZone::Output(engine::Vec2 v) {
    if (invertXOutputValue) v.x = -v.x;
    if (invertYOutputValue) v.y = -v.y;
    // Scaling follows the length limit, so the multiplier sets the maximum: a drag of (30, 40)
    // becomes (0.6, 0.8), and with 2 it becomes (1.2, 1.6).
    v *= magnitudeMultiplier;
    touchZoneOutputEvent.Invoke(v);
    SendVector(v);
}

void UIVirtualTouchZone::OnPointerDown(engine::Vec2 canvasPoint) {
    press_ = canvasPoint;
    if (handleRect) {
        handleRect->gameObject().SetActive(true);
        handleRect->SetPosition(canvasPoint);
    }
}

void UIVirtualTouchZone::OnDrag(engine::Vec2 canvasPoint) {
    engine::Vec2 d = canvasPoint - press_;
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    Output(d);
}

void UIVirtualTouchZone::OnPointerUp() {
    if (handleRect) {
        handleRect->anchoredPosition = engine::Vec2(0.0f);
        handleRect->gameObject().SetActive(false);
    }
    Output(engine::Vec2(0.0f));
}
