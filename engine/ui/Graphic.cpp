/*
 * Looks up the nearest canvas for a graphic and fades its own colour by the canvas groups acting
 * on its object.
 */
#include "engine/ui/Graphic.h"

#include "engine/base/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Color Graphic::DrawnColor() const {
    Color c = color;
    c.a *= CanvasGroup::EffectOn(gameObject()).alpha;
    return c;
}

}  // namespace engine::ui
