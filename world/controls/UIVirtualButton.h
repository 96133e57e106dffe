#pragma once
// An on-screen button: pointer down and up give its state (true, false), a press released
// on it a click. Jump follows the state; sprint, the view switch and the throw take one
// call per click (tap).
#include "engine/base/Event.h"
#include "world/controls/VirtualControl.h"

class UIVirtualButton : public VirtualControl {
public:
    engine::Event<bool> buttonStateOutputEvent;
    engine::Event<> buttonClickOutputEvent;

    void OnPointerDown(engine::Vec2 canvasPoint) override;
    void OnDrag(engine::Vec2 canvasPoint) override;
    void OnPointerUp() override;

private:
    bool inside_ = false;
};
