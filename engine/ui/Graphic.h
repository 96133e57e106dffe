#pragma once
// A drawn widget (Image, Text). raycastTarget: whether pointer hits stop on it; a graphic
// that is not a target is drawn but clicks pass through it.
#include "engine/base/Color.h"
#include "engine/base/Component.h"

namespace engine::ui {

class Canvas;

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
};

}  // namespace engine::ui
