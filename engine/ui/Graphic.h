#pragma once
// A drawn widget (Image, Text). raycastTarget: whether pointer hits stop on it; a graphic
// that is not a target is drawn but clicks pass through it.
//
// Other graphics (a line, a chart) derive from Graphic and give their shape as triangles
// through PopulateMesh; the window build draws those in the graphic's colour.
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace engine::ui {

class Canvas;
struct Rect;

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    template <class V>
    void Visit(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    // The canvas this graphic draws on (nearest one above), or null.
    Canvas* canvas() const;
    // The colour as drawn: alpha multiplied by the canvas groups above.
    Color DrawnColor() const;

    // Triangles (three canvas points each) of a custom shape inside `rect` (this graphic's
    // rectangle on the canvas). Image and Text draw themselves and add nothing.
    virtual void PopulateMesh(const Rect& rect, std::vector<Vec2>& triangles) const {
        (void)rect;
        (void)triangles;
    }
};

}  // namespace engine::ui
