/*
 * Reports a press as a state and a release as a click, each first to the event's listeners and
 * then through the base class to the control's target.
 */
#include "world/controls/UIVirtualButton.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

GRIYA_COMPONENT(UIVirtualButton);

void UIVirtualButton::OnPointerDown(engine::Vec2) {
    inside_ = true;
    buttonStateOutputEvent.Invoke(true);
    SendBool(true);
}

void UIVirtualButton::OnDrag(engine::Vec2 canvasPoint) {
    inside_ = engine::ui::RectTransform::WorldRectOf(gameObject()).Contains(canvasPoint);
}

void UIVirtualButton::OnPointerUp() {
    buttonStateOutputEvent.Invoke(false);
    SendBool(false);
    // The released state has already gone out, so sliding off cancels just the click.
    if (!inside_) return;
    inside_ = false;
    buttonClickOutputEvent.Invoke();
    SendClick();
}
