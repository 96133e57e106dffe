#pragma once
// The UI service of a run: screen size, layout updates, the draw list the window build
// draws, pointer hit-tests and clicks, and keyboard input to the focused input field.
//
// Pointer positions are screen pixels with the origin at the bottom-left (y up); each
// canvas converts them by its scale factor. Headless the screen is 1920x1080, so pointer
// positions equal canvas positions.
//
// Draw order (back to front): root canvases by sortingOrder, equal orders in creation
// order; inside a canvas, the hierarchy depth first, a parent before its children, earlier
// siblings before later ones. Hit-tests walk the same order front to back. A graphic is hit
// when it is enabled on an active object, is a raycastTarget, contains the point, lies
// inside every RectMask2D above it, and no CanvasGroup above it has blocksRaycasts off; the
// canvas must take pointer input (Canvas::TakesPointer). Disabled canvases (the root or one
// inside the tree) hide everything below them.
//
// The layout of every root canvas is updated once per frame in the Draw phase (after
// LateUpdate), and before each hit-test and draw-list build.
//
// For the window build: set screenSize to the window's size in pixels; each frame draw
// BuildDrawList() in order (an Image: its rect filled with color x tint, its sprite key's
// texture if any, FilledRect / fillAmount for filled images; a Text: Runs() laid out in the
// rect by alignment at fontSize x scaleFactor pixels, bold runs bold, each run in its colour
// or the item's; clip to `clip` when set; Canvas::CanvasToScreen converts the corners). An
// expanded Dropdown (IsExpanded) draws its option list and calls Select(i) on a pick. Feed
// pointer presses to Click (and Drag while a button is held), text to Type, Backspace and
// Enter to Backspace / Submit, and install Text::SetMeasurer with the font's measure.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/Frame.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Image;
class InputField;
class Selectable;
class Text;

// One graphic to draw, in canvas units of its canvas.
struct DrawItem {
    Canvas* canvas = nullptr;    // the root canvas
    float scaleFactor = 1.0f;    // canvas units to screen pixels
    Graphic* graphic = nullptr;  // the Image or Text (dynamic_cast, or the two below)
    Image* image = nullptr;
    Text* text = nullptr;
    Rect rect;                   // canvas units, origin bottom-left
    Color color;                 // the graphic's colour, alpha times the canvas groups'
    Color tint = Color::White();  // the state tint of a Selectable whose targetGraphic this is
    std::optional<Rect> clip;    // RectMask2D clipping, canvas units
    std::vector<Vec2> triangles; // a custom graphic's shape (Graphic::PopulateMesh), canvas units
};

struct RaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec2 canvasPoint{0.0f};
};

struct ClickResult {
    GameObject* hit = nullptr;        // the top graphic's object, or null when nothing was hit
    Selectable* target = nullptr;     // the widget that got the click, or null
    bool acted = false;               // the widget was interactable and handled it
};

class EventSystem : public RuntimeService {
public:
    EventSystem();

    // The UI service of the current runtime (made on first use).
    static EventSystem& Current();
    static bool Exists();

    Vec2 screenSize{1920.0f, 1080.0f};

    // Root canvases in draw order (drawn ones only).
    std::vector<Canvas*> RootCanvases() const;
    // The same into a list the caller keeps (asked every frame: no allocation once grown).
    void RootCanvases(std::vector<Canvas*>& out) const;
    void UpdateLayout();
    std::vector<DrawItem> BuildDrawList();

    // Hits front to back.
    std::vector<RaycastHit> RaycastAll(Vec2 pointer);
    std::optional<RaycastHit> Raycast(Vec2 pointer);
    bool IsPointerOverUI(Vec2 pointer) { return Raycast(pointer).has_value(); }

    // A press and release at the pointer: the top hit's nearest Selectable gets it. A click
    // that does not land on the focused input field ends its edit.
    ClickResult Click(Vec2 pointer);
    // A drag at the pointer (the widget under it follows, as sliders do).
    ClickResult Drag(Vec2 pointer);

    // A pointer drag of a DragHandler widget (DragHandler.h): BeginDrag is false when no
    // handler is on or above the object under the pointer (then DragTo and EndDrag do
    // nothing). A handler destroyed mid-drag ends the drag quietly.
    bool BeginDrag(Vec2 pointer);
    void DragTo(Vec2 pointer);
    void EndDrag(Vec2 pointer);
    bool IsDragging() const { return dragged_.get() != nullptr; }

    // Keyboard input to the focused input field; false when none is focused.
    bool Type(const std::string& utf8);
    bool Backspace();
    bool Submit();

    InputField* focused() const { return focused_.get(); }
    // Focuses a field (null: none); the field losing focus raises its onEndEdit.
    void Focus(InputField* field);

    // The pointer position (bottom-left pixels) of a canvas point of this canvas.
    static Vec2 PointerOf(const Canvas& canvas, Vec2 canvasPoint);

private:
    // UpdateLayout's, kept between frames: the root canvases and each one's layout plan.
    std::vector<Canvas*> layoutRoots_;
    std::unordered_map<const GameObject*, LayoutPlan> layoutPlans_;
    ClickResult Press(Vec2 pointer, bool drag);
    Ref<InputField> focused_;
    Ref<Component> dragged_;
    Vec2 dragAt_{0.0f};
};

}  // namespace engine::ui
