#pragma once
// An on-screen touch zone: while pressed it outputs the drag from the press point, at most
// length 1, times magnitudeMultiplier, with the handle shown at the press point; release
// outputs (0, 0) once and hides the handle.
#include "engine/base/Event.h"
#include "engine/ui/RectTransform.h"
#include "world/controls/VirtualControl.h"

class UIVirtualTouchZone : public VirtualControl {
public:
    engine::Ref<engine::ui::RectTransform> containerRect, handleRect;
    float magnitudeMultiplier = 1.0f;
    bool invertXOutputValue = false;
    bool invertYOutputValue = false;

    template <class V>
    void Visit(V& v) {
        VirtualControl::Visit(v);
        v("containerRect", containerRect);
        v("handleRect", handleRect);
        v("magnitudeMultiplier", magnitudeMultiplier);
        v("invertXOutputValue", invertXOutputValue);
        v("invertYOutputValue", invertYOutputValue);
    }

    engine::Event<engine::Vec2> touchZoneOutputEvent;

    void OnPointerDown(engine::Vec2 canvasPoint) override;
    void OnDrag(engine::Vec2 canvasPoint) override;
    void OnPointerUp() override;
    void Start() override;

private:
    void Output(engine::Vec2 v);
    engine::Vec2 press_{0.0f};
};
