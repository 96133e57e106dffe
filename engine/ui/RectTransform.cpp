/*
 * Computes widget rectangles by walking up the parents to a root canvas or a parentless object,
 * then applying anchors, pivot and scale on the way back down. SpaceOf does this work and the
 * other queries read its result. Nothing is cached, so a changed field or parent shows in the next
 * call, at the cost of a new walk each time.
 */
#include "engine/ui/RectTransform.h"

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

namespace {

bool IsRootCanvas(const GameObject& obj) {
    auto* canvas = obj.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas();
}

// An object without a parent gets the reference rectangle at origin 0 and scale 1, which ends the
// recursion.
RectSpace ParentSpace(const GameObject& obj) {
    Transform* parent = obj.transform().parent();
    if (parent) return RectTransform::SpaceOf(parent->gameObject());
    RectSpace s;
    s.local = Rect{0.0f, 0.0f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    return s;
}

Vec2 ScaleOf(const GameObject& obj) {
    Vec3 s = obj.transform().localScale();
    return {s.x, s.y};
}

}  // namespace

RectSpace RectTransform::SpaceOf(const GameObject& obj) {
    if (IsRootCanvas(obj)) {
        RectSpace s;
        Vec2 size = obj.GetComponent<Canvas>()->size();
        s.local = Rect{0.0f, 0.0f, size.x, size.y};
        return s;
    }
    RectSpace parent = ParentSpace(obj);
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!rt) {
        RectSpace s = parent;
        Vec2 scale = ScaleOf(obj);
        Vec2 c = parent.local.center();
        // Scale the stretched rectangle about its centre.
        s.origin = parent.ToCanvas(c);
        s.scale = parent.scale * scale;
        // Local coordinates are now measured from the centre, the point that origin maps to, so
        // the scale leaves the centre in place.
        s.local = Rect{parent.local.x - c.x, parent.local.y - c.y, parent.local.width, parent.local.height};
        return s;
    }
    const Rect& pl = parent.local;
    Vec2 lo = pl.min() + rt->anchorMin * pl.size();
    Vec2 hi = pl.min() + rt->anchorMax * pl.size();
    Vec2 size = (hi - lo) + rt->sizeDelta;
    // In a 200x100 parent starting at 0, with centred anchors and pivot, anchoredPosition (10, 0)
    // puts the pivot at (110, 50); a sizeDelta of (50, 20) then spans x 85 to 135.
    Vec2 pivotPoint = lo + (hi - lo) * rt->pivot + rt->anchoredPosition;
    RectSpace s;
    s.origin = parent.ToCanvas(pivotPoint);
    s.scale = parent.scale * ScaleOf(obj);
    // Puts the pivot at local (0, 0), so scaling happens about it.
    s.local = Rect{-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    return s;
}

Rect RectTransform::rect() const { return SpaceOf(gameObject()).local; }

Rect RectTransform::WorldRect() const { return SpaceOf(gameObject()).CanvasRect(); }

Vec2 RectTransform::position() const { return SpaceOf(gameObject()).origin; }

void RectTransform::SetPosition(Vec2 canvasPoint) {
    RectSpace parent = ParentSpace(gameObject());
    Vec2 current = position();
    // Subtracting two mapped points cancels the parent's origin and leaves the move in parent
    // units: 10 canvas units under a parent scale of 2 add 5.
    anchoredPosition += parent.FromCanvas(canvasPoint) - parent.FromCanvas(current);
}

Vec2 RectTransform::ParentSize() const {
    // A root canvas is not laid out in a parent, so its own size stands in.
    if (IsRootCanvas(gameObject())) return rect().size();
    return ParentSpace(gameObject()).local.size();
}

Vec2 RectTransform::offsetMin() const {
    Vec2 ps = ParentSize();
    Vec2 anchorSpan = (anchorMax - anchorMin) * ps;
    Vec2 size = anchorSpan + sizeDelta;
    // Lower-left corner relative to the anchor box's lower-left corner.
    return anchoredPosition + anchorSpan * pivot - size * pivot;
}

Vec2 RectTransform::offsetMax() const {
    Vec2 ps = ParentSize();
    Vec2 anchorSpan = (anchorMax - anchorMin) * ps;
    Vec2 size = anchorSpan + sizeDelta;
    // With meeting anchors, pivot 0.5, anchoredPosition 10 and size 50, this gives 35 and
    // offsetMin gives -15, which are 50 apart.
    return anchoredPosition + size * (Vec2(1.0f) - pivot) - anchorSpan * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 delta = v - offsetMin();
    sizeDelta -= delta;
    // Shifting the pivot by this share keeps the upper-right corner still: raising the lower edge
    // by 10 at pivot 0.5 takes 10 off the size and moves the pivot by 5.
    anchoredPosition += delta * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 delta = v - offsetMax();
    sizeDelta += delta;
    // The mirror case: the pivot moves by its own fraction of the growth, so the lower-left corner
    // stays put.
    anchoredPosition += delta * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vec2 ps = ParentSize();
    // Anchors spanning half of a 400-unit parent supply 200, so a size of 250 needs a sizeDelta of
    // 50.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * ps[i];
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void RectTransform::AnchorAt(Vec2 anchor, Vec2 pivotPoint) {
    // Must be read before the anchors change, because the size depends on them. Once the anchors
    // meet, sizeDelta is the whole size; anchoredPosition is left as it was.
    Vec2 size = rect().size();
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    sizeDelta = size;
}

GRIYA_COMPONENT(RectTransform);

}  // namespace engine::ui
