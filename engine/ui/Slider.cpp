/*
 * Direct sets and pointer input both end in Set, which clamps, drops an unchanged value, stores,
 * moves the anchors and then notifies. Awake clamps and redraws on its own path, so a value read
 * from a scene is brought into range without running listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

void Slider::Awake() {
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // std::clamp needs its low bound first, so a reversed range such as 10 to 0 is sorted here.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    if (c == value_) return;
    value_ = c;
    // Moved before the callback, so a listener already finds the fill and handle at the new value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    // Also works for a reversed range: from 10 to 0, value 7 gives -3 / -10 = 0.3.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::OnDrag(Vec2 p) {
    Rect r = RectTransform::WorldRectOf(gameObject());
    float n = 0.0f;
    switch (direction) {
        case Direction::LeftToRight: n = r.width > 0 ? (p.x - r.x) / r.width : 0.0f; break;
        case Direction::RightToLeft: n = r.width > 0 ? (r.xMax() - p.x) / r.width : 0.0f; break;
        case Direction::BottomToTop: n = r.height > 0 ? (p.y - r.y) / r.height : 0.0f; break;
        case Direction::TopToBottom: n = r.height > 0 ? (r.yMax() - p.y) / r.height : 0.0f; break;
    }
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (auto* f = fillRect.get()) {
        if (reversed) {
            // RightToLeft at 0.25 fills from 0.75 to 1, with the handle at 0.75.
            f->anchorMin[axis] = 1.0f - n;
            f->anchorMax[axis] = 1.0f;
        } else {
            f->anchorMin[axis] = 0.0f;
            f->anchorMax[axis] = n;
        }
    }
    if (auto* h = handleRect.get()) {
        float at = reversed ? 1.0f - n : n;
        h->anchorMin[axis] = h->anchorMax[axis] = at;
    }
}

GRIYA_COMPONENT(Slider);

}  // namespace engine::ui
