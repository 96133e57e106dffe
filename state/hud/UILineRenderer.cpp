/*
 * Turns the points into a flat list of triangle corners: two triangles for a segment's band, and
 * two more where a band follows another.
 */
#include "state/hud/UILineRenderer.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

GRIYA_COMPONENT(UILineRenderer);

void UILineRenderer::PopulateMesh(const engine::ui::Rect& rect, std::vector<engine::Vec2>& triangles) const {
    if (points.size() < 2) return;
    // With `center` on, a 200 by 100 rectangle around (0, 0) gives the origin (-100, -50).
    const engine::Vec2 origin = rect.center() - (center ? rect.size() * 0.5f : engine::Vec2(0.0f));
    const float half = thickness * 0.5f;
    auto quad = [&](engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d) {
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    };
    engine::Vec2 prevLeft{0.0f}, prevRight{0.0f};
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const engine::Vec2 p = origin + points[i];
        const engine::Vec2 q = origin + points[i + 1];
        engine::Vec2 dir = q - p;
        const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        // A near-zero segment has no direction, and dividing by its length would give unusable
        // values.
        if (len < 1e-6f) continue;
        dir /= len;
        // With thickness 10, a segment pointing right has dir (1, 0) and normal (0, 5), so its
        // band reaches 5 above and 5 below.
        const engine::Vec2 normal{-dir.y * half, dir.x * half};
        quad(p + normal, q + normal, q - normal, p - normal);
        if (i > 0) {
            // Fill the wedge between the last band's end and this band's start.
            triangles.insert(triangles.end(), {p, prevLeft, p + normal, p, prevRight, p - normal});
        }
        prevLeft = q + normal;
        prevRight = q - normal;
    }
}
