#pragma once
// The layout rectangle of a widget, relative to its parent's rectangle, on the canvas.
//
// Canvas space: units of the canvas (the 1920x1080 reference resolution unless the screen's
// aspect differs, see Canvas.h), origin at the bottom-left corner, x to the right, y up.
// The window build flips y when it draws (Canvas::CanvasToScreen).
//
// A RectTransform sits beside the object's Transform and follows the Transform hierarchy:
// its parent rectangle is the one of the nearest parent object (a root Canvas spans the
// whole canvas; an object without a parent uses the reference canvas). The Transform's
// localScale (x, y) scales the rectangle about its pivot and everything below it, so scale
// tweens work on widgets; the Transform's position is not used. An object under a canvas
// without a RectTransform stretches over its parent's rectangle.
//
//   anchorMin / anchorMax: corners of the anchor box, as fractions of the parent rectangle.
//   pivot: the point of this rectangle that anchoredPosition places, as fractions of it.
//   anchoredPosition: offset of the pivot from the pivot's point in the anchor box.
//   sizeDelta: size minus the anchor box's size (the plain size when the anchors meet).
#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Edges count as inside.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    static Rect MinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// How an object's local rectangle maps to the canvas: canvas = origin + scale * local.
struct RectSpace {
    Vec2 origin{0.0f};
    Vec2 scale{1.0f};
    Rect local;  // the object's rectangle in its own local units

    Vec2 ToCanvas(Vec2 point) const { return origin + scale * point; }
    Vec2 FromCanvas(Vec2 canvas) const { return (canvas - origin) / scale; }
    Rect CanvasRect() const { return Rect::MinMax(ToCanvas(local.min()), ToCanvas(local.max())); }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    template <class V>
    void Visit(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }

    // This rectangle in its own units, relative to the pivot (x = -pivot.x * width, ...).
    Rect rect() const;
    // This rectangle on the canvas (scales of this object and its parents applied).
    Rect WorldRect() const;
    // The pivot's point on the canvas; SetPosition moves anchoredPosition to put it there.
    Vec2 position() const;
    void SetPosition(Vec2 canvasPoint);

    // Edges relative to the anchor box corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    enum class Axis { Horizontal = 0, Vertical = 1 };
    // Sets the size on one axis, keeping the anchors (sizeDelta adjusted).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();
    // Anchors and pivot at one point of the parent (fractions), keeping the current size.
    void AnchorAt(Vec2 anchor, Vec2 pivotPoint);

    // Size of the parent rectangle in local units.
    Vec2 ParentSize() const;

    // The mapping of any object's rectangle (with or without a RectTransform).
    static RectSpace SpaceOf(const GameObject& obj);
    static Rect WorldRectOf(const GameObject& obj) { return SpaceOf(obj).CanvasRect(); }
};

}  // namespace engine::ui
