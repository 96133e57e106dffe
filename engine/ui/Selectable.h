#pragma once
// Base of the widgets the player operates (Button, Toggle, Slider, InputField, Dropdown).
// A pointer hit goes to the nearest Selectable at or above the graphic that was hit; the
// widget acts only when it IsInteractable (its own flag, enabled on an active object, and
// every CanvasGroup above allowing interaction); a widget that is not interactable still
// swallows the click.
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// Tints the drawer applies to targetGraphic by state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    template <class V>
    void Visit(V& v) {
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }
};

class Selectable : public Behaviour {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    // Raised when a press on this widget ends (after the click has been handled), also when
    // the widget is not interactable.
    UiEvent<> onPointerUp;

    template <class V>
    void Visit(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("colors", colors);
    }

    bool IsInteractable() const;
    // The tint for the current state (normal or disabled).
    Color CurrentTint() const { return IsInteractable() ? colors.normalColor : colors.disabledColor; }

    // Pointer input, from the event system (canvas point). Only called when interactable.
    virtual void OnPointerClick(Vec2 canvasPoint) { (void)canvasPoint; }
    // A drag across the widget (sliders follow it). Only called when interactable.
    virtual void OnDrag(Vec2 canvasPoint) { (void)canvasPoint; }
};

}  // namespace engine::ui
