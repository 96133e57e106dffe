#pragma once
// Brings the window's mouse and keyboard to the widget tree through the same calls tests
// use (EventSystem::Click, Drag, Type, Backspace, Submit, ScrollRect::Scroll): a left
// press and release over the same widget clicks it, moving with the button held drags it,
// the wheel scrolls the scroll view under the pointer, and while an input field has focus
// typing goes to it instead of the game.
#include <SDL.h>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {

class GameObject;
class Runtime;

class UiInputBridge {
public:
    // True when the event was taken by the UI (the game should not see it).
    bool Handle(const SDL_Event& e, Runtime& runtime, int heightPixels, float pixelScale);

    float wheelStep = 60.0f;  // canvas units per wheel notch

private:
    bool pressed_ = false;
    Ref<GameObject> pressedOn_;
    Vec2 pressAt_{0.0f};
};

}  // namespace engine
