/*
 * Projects Target into viewport coordinates in each LateUpdate and uses the result as the anchors
 * of the canvas's children.
 */
#include "network/player/ScreenAnchor.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void ScreenAnchor::LateUpdate() {
    auto* canvas = GetComponent<engine::ui::Canvas>();
    engine::Camera* cam = engine::Camera::main();
    if (!canvas || !Target || !cam) return;
    const engine::Vec2 size = canvas->size();
    // The aspect is width over height; a canvas without height uses 1, which avoids dividing by
    // zero.
    const engine::Vec3 at = cam->WorldToViewportPoint(Target->position(), size.y > 0.0f ? size.x / size.y : 1.0f);
    const bool inFront = at.z > cam->nearClipPlane;
    canvas->SetEnabled(inFront);
    if (!inFront) return;
    for (int i = 0; i < transform().childCount(); ++i)
        if (auto* rect = transform().GetChild(i)->gameObject().GetComponent<engine::ui::RectTransform>()) {
            // Equal anchors form a point, so the child does not stretch; (0.5, 0.5) is mid-screen.
            rect->anchorMin = {at.x, at.y};
            rect->anchorMax = {at.x, at.y};
        }
}

GRIYA_COMPONENT(ScreenAnchor);
