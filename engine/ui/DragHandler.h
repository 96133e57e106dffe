#pragma once
// A widget that follows a pointer drag (a wire end, a slider-like handle of the game's own).
// EventSystem::BeginDrag finds the nearest component implementing this on or above the object
// under the pointer and sends it the begin, each move and the end, on the main thread. At the
// end, `hit` is the object under the pointer then, so a dragged piece that stops blocking
// hits while it moves can see what it was dropped on.
#include "engine/base/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
    Vec2 position{0.0f};  // screen pixels, origin bottom-left
    Vec2 delta{0.0f};     // screen pixels moved since the previous drag event
    GameObject* hit = nullptr;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine::ui
