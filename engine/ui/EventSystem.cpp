/*
 * Updates the layout of the root canvases, lists what to draw, and routes pointer and text input.
 * Drawing and hit-testing share one recursive walk, each passing its own callback, so both see the
 * same order, clipping and group state. Both update the layout first, because the walk reads the
 * rectangles it sets. Presses and drag starts hit-test, then climb from the hit object to a
 * handler. The focused field and the dragged component are held as Refs between calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace engine::ui {

namespace {

// Passed by value down the walk, so what one branch changes never reaches its siblings.
struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    std::optional<Rect> clip;
};

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    Vec2 lo = glm::max(a->min(), b.min()), hi = glm::min(a->max(), b.max());
    // Rects that don't meet collapse to an empty one: x ranges 0..10 and 20..30 give lo 20 and hi
    // 10, and hi is raised to 20, so the width is 0, not -10.
    hi = glm::max(hi, lo);
    return Rect::MinMax(lo, hi);
}

// Visits every drawn graphic below `obj` in draw order.
template <class Fn>
void Walk(GameObject& obj, WalkState state, bool isRoot, Fn& fn) {
    if (!obj.activeInHierarchy() || obj.IsDestroyPending()) return;
    // The root needs no check here, since RootCanvases has already dropped canvases that are not
    // drawn.
    if (!isRoot)
        if (auto* c = obj.GetComponent<Canvas>(); c && !c->enabled()) return;
    for (auto* g : obj.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Drops the inherited state before this group's own values apply: with 0.5 from above and
        // 0.8 here, alpha becomes 0.8, not 0.4.
        if (g->ignoreParentGroups) {
            state.alpha = 1.0f;
            state.blocks = true;
        }
        state.alpha *= g->alpha;
        state.blocks = state.blocks && g->blocksRaycasts;
    }
    Rect rect = RectTransform::WorldRectOf(obj);
    for (auto* g : obj.GetComponents<Graphic>())
        if (g->enabled()) fn(*g, rect, state);
    // Set after this object's own graphics were visited, so a mask clips its descendants but not
    // itself.
    if (auto* m = obj.GetComponent<RectMask2D>(); m && m->enabled()) state.clip = Intersect(state.clip, rect);
    for (Transform* c : obj.transform().children()) Walk(c->gameObject(), state, false, fn);
}

// Finds the nearest enabled Selectable, on the object or above it. Interactability is not tested,
// so a non-interactable widget still takes the press instead of passing it to one further up.
Selectable* HandlerOf(GameObject& obj) {
    for (Transform* t = &obj.transform(); t; t = t->parent()) {
        for (auto* s : t->gameObject().GetComponents<Selectable>())
            if (s->enabled()) return s;
    }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() {
    Runtime::Current().AddHook(FramePhase::Draw, [this] { UpdateLayout(); });
}

EventSystem& EventSystem::Current() { return Runtime::Current().Get<EventSystem>(); }

bool EventSystem::Exists() { return Runtime::HasCurrent() && Runtime::Current().Find<EventSystem>() != nullptr; }

std::vector<Canvas*> EventSystem::RootCanvases() const {
    std::vector<Canvas*> out;
    RootCanvases(out);
    return out;
}

void EventSystem::RootCanvases(std::vector<Canvas*>& out) const {
    // Filtered and sorted in the one list FindObjectsOfType fills.
    Runtime::Current().FindObjectsOfType(out);
    std::erase_if(out, [](Canvas* c) { return !c->IsDrawn() || !c->isRootCanvas() || c->IsDestroyPending(); });
    // FindObjectsOfType returns creation order, kept for equal orders (an insertion sort:
    // stable, in place, and the canvases are few).
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        // The strict comparison keeps equal orders in place: for 2, 1, 1 the first 1 moves ahead
        // of the 2, and the second stops behind the first.
        for (; j > 0 && c->sortingOrder < out[j - 1]->sortingOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

void EventSystem::UpdateLayout() {
    RootCanvases(layoutRoots_);
    // A plan is made again when the structure changed (its epoch), also for a canvas made
    // where a freed one was; plans of canvases no longer drawn are let go now and then.
    if (layoutPlans_.size() > 2 * layoutRoots_.size() + 8) layoutPlans_.clear();
    // With 3 roots, the plans are dropped once more than 14 are held; a canvas without a plan gets
    // an empty one here.
    for (auto* c : layoutRoots_) LayoutRebuilder::Rebuild(c->gameObject(), layoutPlans_[&c->gameObject()]);
}

// The items hold plain pointers and do not keep the widgets alive, so the list has to be used
// before any of them is destroyed.
std::vector<DrawItem> EventSystem::BuildDrawList() {
    UpdateLayout();
    std::vector<DrawItem> out;
    for (auto* canvas : RootCanvases()) {
        float scale = canvas->scaleFactor();
        auto fn = [&](Graphic& g, const Rect& rect, const WalkState& s) {
            DrawItem item;
            item.canvas = canvas;
            item.scaleFactor = scale;
            item.graphic = &g;
            item.image = dynamic_cast<Image*>(&g);
            item.text = dynamic_cast<Text*>(&g);
            item.rect = rect;
            item.color = g.color;
            item.color.a *= s.alpha;
            item.clip = s.clip;
            g.PopulateMesh(rect, item.triangles);
            for (auto* sel : g.gameObject().GetComponents<Selectable>())
                if (sel->targetGraphic.get() == &g) item.tint = sel->CurrentTint();
            out.push_back(item);
        };
        Walk(canvas->gameObject(), WalkState{}, true, fn);
    }
    return out;
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 pointer) {
    UpdateLayout();
    std::vector<RaycastHit> hits;
    for (auto* canvas : RootCanvases()) {
        if (!canvas->TakesPointer()) continue;
        Vec2 p = canvas->PointerToCanvas(pointer);
        // Gathered back to front, then reversed into the result: a1, a2 in the lower canvas and b1
        // in the upper one end as b1, a2, a1.
        std::vector<RaycastHit> inCanvas;
        auto fn = [&](Graphic& g, const Rect& rect, const WalkState& s) {
            if (!g.raycastTarget || !s.blocks || !rect.Contains(p)) return;
            if (s.clip && !s.clip->Contains(p)) return;
            inCanvas.push_back({&g.gameObject(), &g, canvas, p});
        };
        Walk(canvas->gameObject(), WalkState{}, true, fn);
        // Later canvases draw on top: put their hits first.
        hits.insert(hits.begin(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

std::optional<RaycastHit> EventSystem::Raycast(Vec2 pointer) {
    auto hits = RaycastAll(pointer);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

// Shared by Click and Drag. A click outside the focused field ends its edit before the new
// widget's handler runs; a drag leaves the focus alone.
ClickResult EventSystem::Press(Vec2 pointer, bool drag) {
    ClickResult result;
    auto hit = Raycast(pointer);
    if (!hit) {
        if (!drag) Focus(nullptr);
        return result;
    }
    result.hit = hit->gameObject;
    Selectable* handler = HandlerOf(*hit->gameObject);
    result.target = handler;
    if (!drag && focused() && focused() != handler) Focus(nullptr);
    if (!handler) return result;
    // The handler may destroy its own widget, so the pointer is fetched again through the Ref
    // before onPointerUp. That event is also raised when the widget was not interactable.
    Ref<Selectable> keep(handler);
    if (handler->IsInteractable()) {
        result.acted = true;
        if (drag) handler->OnDrag(hit->canvasPoint);
        else handler->OnPointerClick(hit->canvasPoint);
    }
    if (auto* h = keep.get()) h->onPointerUp.Invoke();
    return result;
}

ClickResult EventSystem::Click(Vec2 pointer) { return Press(pointer, false); }

ClickResult EventSystem::Drag(Vec2 pointer) { return Press(pointer, true); }

bool EventSystem::BeginDrag(Vec2 pointer) {
    // A drag still in progress is dropped here without an OnEndDrag.
    dragged_ = nullptr;
    auto hit = Raycast(pointer);
    if (!hit) return false;
    // DragHandler is not a Component, so each component is tested by a cast, and the Ref is kept
    // to the component.
    for (Transform* t = &hit->gameObject->transform(); t && !dragged_; t = t->parent())
        for (auto* c : t->gameObject().GetComponents<Component>())
            if (dynamic_cast<DragHandler*>(c)) {
                dragged_ = Ref<Component>(c);
                break;
            }
    auto* handler = dynamic_cast<DragHandler*>(dragged_.get());
    if (!handler) return false;
    dragAt_ = pointer;
    handler->OnBeginDrag({pointer, Vec2(0.0f), hit->gameObject});
    return true;
}

void EventSystem::DragTo(Vec2 pointer) {
    auto* handler = dynamic_cast<DragHandler*>(dragged_.get());
    if (!handler) return;
    // Measured from the previous event: going from (100, 50) to (110, 50) gives (10, 0). No
    // hit-test is made while moving, so hit is null.
    Vec2 delta = pointer - dragAt_;
    dragAt_ = pointer;
    handler->OnDrag({pointer, delta, nullptr});
}

void EventSystem::EndDrag(Vec2 pointer) {
    auto* handler = dynamic_cast<DragHandler*>(dragged_.get());
    // Cleared before the callback, so IsDragging is already false inside OnEndDrag and a new drag
    // may begin there.
    dragged_ = nullptr;
    if (!handler) return;
    auto hit = Raycast(pointer);
    handler->OnEndDrag({pointer, pointer - dragAt_, hit ? hit->gameObject : nullptr});
}

void EventSystem::Focus(InputField* field) {
    InputField* prev = focused_.get();
    if (prev == field) return;
    // The focus moves before onEndEdit is raised, so a listener sees the new field and may change
    // the focus itself.
    focused_ = Ref<InputField>(field);
    if (prev) prev->onEndEdit.Invoke(prev->text());
}

bool EventSystem::Type(const std::string& utf8) {
    InputField* f = focused();
    // A focused field that is not interactable refuses input but keeps the focus.
    if (!f || !f->IsInteractable()) return false;
    f->Type(utf8);
    return true;
}

bool EventSystem::Backspace() {
    InputField* f = focused();
    if (!f || !f->IsInteractable()) return false;
    f->Backspace();
    return true;
}

bool EventSystem::Submit() {
    InputField* f = focused();
    if (!f || !f->IsInteractable()) return false;
    f->Submit();
    return true;
}

// The inverse of Canvas::PointerToCanvas. Both sides have y up, so nothing is flipped: at scale 2,
// (100, 50) becomes (200, 100).
Vec2 EventSystem::PointerOf(const Canvas& canvas, Vec2 canvasPoint) { return canvasPoint * canvas.scaleFactor(); }

}  // namespace engine::ui
