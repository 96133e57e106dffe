/*
 * Translates SDL events into entries on Input's queue, and carries the game's cursor wishes back
 * to SDL. Handle turns one event into at most two queued entries, using KeyFromScancode for keys
 * and flipping positions to a bottom-left origin. ApplyCursor compares Input's cursor state with
 * what was last sent, kept in locked_ and visible_, and calls SDL just when one of them differs.
 */
#include "engine/window/InputBackend.h"

namespace engine {

// Letters, digits 1 to 9 and F1 to F12 are mapped by offset, which needs Key to list them in the
// same unbroken order as SDL: SDL_SCANCODE_C is two past A, so it gives Key::A + 2. Scancodes name
// physical positions, so the keyboard layout does not matter.
Key InputBackend::KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        // SDL places 0 after 9, so it cannot join the digit range above.
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

void InputBackend::Handle(const SDL_Event& e, Input& input, int widthPixels, int heightPixels, float pixelScale) {
    input.SetScreenSize(widthPixels, heightPixels);
    // Mouse events count y from the top in window units, so y is scaled first and then flipped:
    // with heightPixels 1440 and pixelScale 2, y = 100 becomes 1440 - 200 = 1240.
    auto toPixels = [&](float x, float y) { return Vec2(x * pixelScale, static_cast<float>(heightPixels) - y * pixelScale); };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k = KeyFromScancode(e.key.keysym.scancode);
            if (k != Key::None) input.QueueKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT: input.QueueText(e.text.text); break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            input.QueueMousePosition(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            // screen y grows upward for game code
            input.QueueMouseMotion(Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)) * pixelScale);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b < 0) break;
            // The position goes in before the button, so the click has its own place even when no
            // motion event came first.
            input.QueueMousePosition(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            input.QueueMouseButton(static_cast<MouseButton>(b), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.QueueScroll(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * dir);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            // Finger positions are fractions of the window, so they take the pixel size and not
            // pixelScale: y = 0.25 at height 800 gives 600 from the bottom.
            Vec2 p(e.tfinger.x * static_cast<float>(widthPixels), (1.0f - e.tfinger.y) * static_cast<float>(heightPixels));
            input.QueueTouch(static_cast<int>(e.tfinger.fingerId), phase, p);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.QueueReleaseAll();
            break;
        default: break;
    }
}

void InputBackend::ApplyCursor(const Input& input) {
    if (input.cursorLocked() != locked_) {
        locked_ = input.cursorLocked();
        SDL_SetRelativeMouseMode(locked_ ? SDL_TRUE : SDL_FALSE);
    }
    // A lock hides the cursor whatever cursorVisible says; locked_ must already be updated here so
    // that both changes happen in one call.
    bool visible = input.cursorVisible() && !locked_;
    if (visible != visible_) {
        visible_ = visible;
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

}  // namespace engine
