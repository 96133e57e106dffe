/*
 * Bounds the fill amount and works out which part of the rectangle a linear fill shows.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// Clamps again because fillAmount is a public field and can be set without SetFillAmount.
float Image::ShownFraction() const { return type == Type::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f; }

Rect Image::FilledRect(const Rect& full) const {
    if (type != Type::Filled) return full;
    float f = ShownFraction();
    Rect r = full;
    if (fillMethod == FillMethod::Horizontal) {
        r.width = full.width * f;
        // Keeps the right edge fixed: x 0, width 200 and fraction 0.25 give width 50 from x 150.
        if (fillOrigin == 1) r.x = full.xMax() - r.width;
    } else if (fillMethod == FillMethod::Vertical) {
        r.height = full.height * f;
        if (fillOrigin == 1) r.y = full.yMax() - r.height;
    }
    return r;
}

GRIYA_COMPONENT(Image);

}  // namespace engine::ui
