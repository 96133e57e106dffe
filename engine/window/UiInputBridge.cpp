/*
 * Turns SDL events into calls on the runtime's EventSystem and returns whether the UI consumed
 * them; with no EventSystem the game gets everything. A left press either starts a drag that the
 * EventSystem tracks or is remembered here, and later motion and release events act on that state,
 * so events must arrive in order. Keyboard events depend on focus alone.
 */
#include "engine/window/UiInputBridge.h"

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

bool UiInputBridge::Handle(const SDL_Event& e, Runtime& runtime, int heightPixels, float pixelScale) {
    auto* events = runtime.Find<ui::EventSystem>();
    if (!events) return false;
    // SDL measures y down from the top, while the UI wants pixels up from the bottom: with a
    // height of 1440 and a scale of 2, y = 100 becomes 1240.
    auto pointer = [&](int x, int y) {
        return Vec2(static_cast<float>(x) * pixelScale, static_cast<float>(heightPixels) - static_cast<float>(y) * pixelScale);
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // In relative mouse mode the cursor has no meaningful position, so the press is left
            // to the game.
            if (e.button.button != SDL_BUTTON_LEFT || SDL_GetRelativeMouseMode()) return false;
            Vec2 p = pointer(e.button.x, e.button.y);
            auto hit = events->Raycast(p);
            // A draggable widget (a wire end) takes the whole press: moves drag it, the
            // release drops it; no click.
            if (hit && events->BeginDrag(p)) return true;
            // Set even when nothing was hit, so that the release can still end a field's edit;
            // such a press is reported as not taken.
            pressed_ = true;
            pressAt_ = p;
            pressedOn_ = hit ? hit->gameObject : nullptr;
            return hit.has_value();
        }
        case SDL_MOUSEBUTTONUP: {
            // Tested before pressed_, because a press that began a drag returned without setting
            // it.
            if (e.button.button == SDL_BUTTON_LEFT && events->IsDragging()) {
                events->EndDrag(pointer(e.button.x, e.button.y));
                return true;
            }
            if (e.button.button != SDL_BUTTON_LEFT || !pressed_) return false;
            pressed_ = false;
            Vec2 p = pointer(e.button.x, e.button.y);
            auto hit = events->Raycast(p);
            GameObject* down = pressedOn_.get();
            pressedOn_ = nullptr;
            if (hit && down && hit->gameObject == down) {
                events->Click(p);
                return true;
            }
            // released elsewhere: a click on empty space still ends the edit of a focused field
            if (!hit && events->focused()) events->Focus(nullptr);
            // A release is also taken when its press landed on a widget, even if the pointer has
            // since moved onto empty space.
            return hit.has_value() || down != nullptr;
        }
        case SDL_MOUSEMOTION: {
            if (events->IsDragging()) {
                events->DragTo(pointer(e.motion.x, e.motion.y));
                return true;
            }
            if (!pressed_ || !pressedOn_) return false;
            Vec2 p = pointer(e.motion.x, e.motion.y);
            // The distance is measured from the press point in pixels: a move of (2, 2) is about
            // 2.83 and is swallowed, while (3, 0) drags.
            if (glm::length(p - pressAt_) < 3.0f) return true;  // a shaky click is not a drag
            events->Drag(p);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            auto hit = events->Raycast(pointer(mx, my));
            if (!hit) return false;
            // Over a widget with no ScrollRect among its parents nothing scrolls, yet the wheel is
            // still kept from the game.
            if (auto* scroll = hit->gameObject->GetComponentInParent<ui::ScrollRect>()) {
                // At the default step, one notch with y = 1 scrolls by -60, or by +60 when the
                // direction is flipped.
                float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                // wheel up shows what is further up: negative y in ScrollRect terms
                scroll->Scroll(Vec2(static_cast<float>(e.wheel.x), -static_cast<float>(e.wheel.y)) * dir * wheelStep);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            return events->focused() && events->Type(e.text.text);
        case SDL_KEYDOWN:
            if (!events->focused()) return false;
            if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) events->Backspace();
            else if (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)
                events->Submit();
            else if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
                events->Focus(nullptr);
            return true;  // every key goes to the field while it has focus
        case SDL_KEYUP:
            return events->focused() != nullptr;
        default: return false;
    }
}

}  // namespace engine
