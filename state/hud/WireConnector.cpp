/*
 * Lays a hanging curve between the centres of two UI elements and hands its points to the line
 * renderer, replacing the previous ones.
 */
#include "state/hud/WireConnector.h"

#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(WireConnector);

// A straight line lowered by half a sine wave, which is 0 at both ends and 1 in the middle. From
// (0, 0) to (100, 0) with resolution 3 and bend 50 it gives (0, 0), (50, -50) and (100, 0).
std::vector<engine::Vec2> WireConnector::Lay(engine::Vec2 a, engine::Vec2 b, int resolution, float bend) {
    std::vector<engine::Vec2> out;
    if (resolution < 2) resolution = 2;  // the two ends at least
    for (int i = 0; i < resolution; ++i) {
        // The clamp above keeps this divisor at 1 or more.
        const float t = static_cast<float>(i) / static_cast<float>(resolution - 1);
        engine::Vec2 p = a + (b - a) * t;
        p.y -= bend * std::sin(t * 3.14159265358979f);
        out.push_back(p);
    }
    return out;
}

void WireConnector::LateUpdate() {
    if (!Point1 || !Point2 || !LineRenderer) return;
    using engine::ui::RectTransform;
    const auto space = RectTransform::SpaceOf(LineRenderer->gameObject());
    const engine::Vec2 a = space.FromCanvas(RectTransform::WorldRectOf(Point1->gameObject()).center());
    const engine::Vec2 b = space.FromCanvas(RectTransform::WorldRectOf(Point2->gameObject()).center());
    // Points count from the line's rectangle centre.
    const engine::Vec2 mid = space.local.center();
    LineRenderer->points = Lay(a - mid, b - mid, Resolution, BendRange);
}
