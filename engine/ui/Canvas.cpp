/*
 * Converts between canvas units and screen pixels with a scale factor taken from the topmost
 * canvas, so nested canvases share one scale. The factor is worked out again on each call from the
 * event system's screen size, so nothing here needs refreshing after a resize.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

// Asking for the service makes it on first use, and its constructor hooks in the per-frame layout.
void Canvas::Awake() { EventSystem::Current(); }

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

float Canvas::ScaleFactorFor(Vec2 screen) const {
    if (!scaleWithScreenSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f ||
        screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    // Blending in log space makes doubling and halving cancel out. A 3840x1080 screen against
    // 1920x1080 gives logW 1 and logH 0; at m 0.5 the result is 2^0.5, about 1.41.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root->ScaleFactorFor(EventSystem::Current().screenSize);
}

Vec2 Canvas::size() const { return EventSystem::Current().screenSize / scaleFactor(); }

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    float s = scaleFactor();
    // Flips y: at scale 2 on a 1080 pixel high screen, canvas y 100 becomes 1080 - 200 = 880.
    return {p.x * s, EventSystem::Current().screenSize.y - p.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 px) const {
    float s = scaleFactor();
    return {px.x / s, (EventSystem::Current().screenSize.y - px.y) / s};
}

bool Canvas::TakesPointer() const {
    if (!IsDrawn()) return false;
    if (auto* r = GetComponent<GraphicRaycaster>(); r && !r->enabled()) return false;
    return true;
}

GRIYA_COMPONENT(Canvas);
GRIYA_COMPONENT(GraphicRaycaster);

}  // namespace engine::ui
