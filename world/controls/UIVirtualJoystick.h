#pragma once
// The on-screen stick (or, with AsJoystick off, a swipe pad). As a stick it outputs the
// drag from the press point times joystickMultiplier, at most length 1, and moves its knob
// within JoystickHandleRange of the base's smaller side. As a swipe pad it outputs, after
// each frame, the finger's travel since the last frame times sensitivity. Release outputs
// (0, 0) once.
#include "engine/base/Event.h"
#include "engine/ui/RectTransform.h"
#include "world/controls/VirtualControl.h"

class UIVirtualJoystick : public VirtualControl {
public:
    bool AsJoystick = true;
    float sensitivity = 1.0f;
    float joystickMultiplier = 1.0f;
    bool invertXOutputValue = false;
    bool invertYOutputValue = false;
    engine::Ref<engine::ui::RectTransform> JoystickBody, JoystickHead;
    float JoystickHandleRange = 0.7f;

    template <class V>
    void Visit(V& v) {
        VirtualControl::Visit(v);
        v("AsJoystick", AsJoystick);
        v("sensitivity", sensitivity);
        v("joystickMultiplier", joystickMultiplier);
        v("invertXOutputValue", invertXOutputValue);
        v("invertYOutputValue", invertYOutputValue);
        v("JoystickBody", JoystickBody);
        v("JoystickHead", JoystickHead);
        v("JoystickHandleRange", JoystickHandleRange);
    }

    engine::Event<engine::Vec2> joystickOutputEvent;
    bool dragging = false;
    engine::Vec2 lastMousePos{0.0f}, MousePos{0.0f};

    void OnPointerDown(engine::Vec2 canvasPoint) override;
    void OnDrag(engine::Vec2 canvasPoint) override;
    void OnPointerUp() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Output(engine::Vec2 v);
    engine::Vec2 Local(engine::Vec2 canvasPoint) const;
};
