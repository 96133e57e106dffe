#pragma once
// The root of a widget tree. A root canvas (one with no canvas above it) spans the whole
// canvas and scales to the screen: with scaleWithScreenSize, the scale factor blends the
// width and height ratios of the screen to referenceResolution (in log space, by
// matchWidthOrHeight: 0 follows the width, 1 the height), so the canvas size in canvas
// units is screen size / scale factor. Canvases draw in sortingOrder (higher on top; equal
// orders in creation order); a canvas below another canvas draws as part of it.
//
// A disabled Canvas (or one whose GraphicRaycaster is disabled) is not drawn / not hit.
// The screen size is the EventSystem's (1920x1080 headless, the window's size in the
// window build).
#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace engine::ui {

class Canvas : public Behaviour {
public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    int sortingOrder = 0;
    bool scaleWithScreenSize = true;
    Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
    float matchWidthOrHeight = 0.5f;

    template <class V>
    void Visit(V& v) {
        v("sortingOrder", sortingOrder);
        v("scaleWithScreenSize", scaleWithScreenSize);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

    void Awake() override;

    bool isRootCanvas() const;
    // The canvas at the top of this one's chain (itself when it is a root).
    Canvas& rootCanvas();
    // Scale factor for the current screen, or for a given screen size (pixels).
    float scaleFactor() const;
    float ScaleFactorFor(Vec2 screenSize) const;
    // Size of the root canvas in canvas units.
    Vec2 size() const;

    // Canvas units (origin bottom-left, y up) to screen pixels (origin top-left, y down) and
    // back; what the drawer and the pointer input use.
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPixel) const;
    // Pointer input in pixels with the origin bottom-left (the event system's convention).
    Vec2 PointerToCanvas(Vec2 pointer) const { return pointer / scaleFactor(); }
    // Drawn: enabled on an active object. Takes pointer input: drawn, and its
    // GraphicRaycaster (if any) enabled.
    bool IsDrawn() const { return isActiveAndEnabled(); }
    bool TakesPointer() const;
};

// Pointer input of a canvas. Optional: a canvas without one takes clicks; disabling it stops
// them while the canvas still draws.
class GraphicRaycaster : public Behaviour {
public:
    template <class V>
    void Visit(V&) {}
};

}  // namespace engine::ui
