/*
 * Resolves an object path, checks that its widget can be operated, and then sends input through
 * the EventSystem, so widgets react as they do to a player. The operations share one order:
 * CheckClickable finds the widget and its state, a cast confirms the kind where one is needed, and
 * Reach raycasts before a click or drag is sent. An empty string means success throughout, and the
 * first reason found is passed straight back to the caller.
 */
#include "engine/ui/UiPath.h"

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

namespace {

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Converts a canvas point to the pointer position the EventSystem takes, using the root canvas; an
// object under no canvas keeps the point as it is.
Vec2 PointerAt(GameObject& obj, Vec2 canvasPoint) {
    if (auto* c = obj.GetComponentInParent<Canvas>()) return EventSystem::PointerOf(c->rootCanvas(), canvasPoint);
    return canvasPoint;
}

// Why a press at the pointer would not reach the widget ("" when it would).
std::string Reach(std::string_view path, Selectable& widget, Vec2 pointer) {
    auto hit = EventSystem::Current().Raycast(pointer);
    if (!hit)
        return Quote(path) + " cannot be hit (no raycast target there: zero size, clipped, or its canvas takes no "
                             "pointer input)";
    // Climbs from the hit object to the nearest enabled Selectable, the one that would take the
    // press. Whether it is interactable does not matter here, since such a widget still swallows
    // the click.
    Selectable* reached = nullptr;
    for (Transform* t = &hit->gameObject->transform(); t && !reached; t = t->parent())
        for (auto* s : t->gameObject().GetComponents<Selectable>())
            if (s->enabled()) {
                reached = s;
                break;
            }
    if (reached != &widget)
        return "a click on " + Quote(path) + " hits " + Quote(hit->gameObject->transform().Path()) + " instead";
    return "";
}

// Clicks at the widget's centre once the click is sure to reach it.
std::string ClickWidget(std::string_view path, Selectable& widget) {
    GameObject& obj = widget.gameObject();
    Vec2 pointer = PointerAt(obj, RectTransform::WorldRectOf(obj).center());
    std::string why = Reach(path, widget, pointer);
    if (!why.empty()) return why;
    // Reaching the widget is not enough; the event system must also report that something acted.
    if (!EventSystem::Current().Click(pointer).acted) return Quote(path) + " did not act on the click";
    return "";
}

}  // namespace

namespace {

// Follows the rest of a path below one root; null with the reason when it stops.
GameObject* Below(GameObject& root, std::string_view path, std::string_view rest, std::string& why) {
    Transform* cur = &root.transform();
    std::string walked = root.name;
    while (!rest.empty()) {
        size_t s = rest.find('/');
        std::string part(rest.substr(0, s));
        // An empty part stays on the current object, so "Canvas//Popup" and "Canvas/Popup/" both
        // lead to Popup.
        Transform* next = part.empty() ? cur : cur->Find(part);
        if (!next) {
            why = "no object at " + Quote(path) + ": " + Quote(walked) + " has no child " + Quote(part);
            return nullptr;
        }
        cur = next;
        if (!part.empty()) walked += "/" + part;
        // Needed to end the loop: npos + 1 wraps to 0, and the same last part would be walked
        // again.
        if (s == std::string_view::npos) break;
        rest = rest.substr(s + 1);
    }
    return &cur->gameObject();
}

}  // namespace

// Tries each living root with the first name and keeps the first match, replacing it only when it
// is inactive and a later one is active. `why` is written only on failure.
GameObject* UiPath::Find(std::string_view path, std::string* why) {
    auto fail = [&](std::string reason) -> GameObject* {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    if (path.empty()) return fail("empty path");
    size_t slash = path.find('/');
    std::string rootName(path.substr(0, slash));
    // A path without a slash leaves nothing to follow, so the root itself is the result.
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Several roots may share a name (two canvases called "Canvas"): the path decides, and
    // an object active in the hierarchy is preferred over an inactive one.
    GameObject* found = nullptr;
    std::string firstWhy;
    bool anyRoot = false;
    for (auto& o : Runtime::Current().Objects()) {
        if (o->transform().parent() || o->IsDestroyPending() || !o->IsAlive() || o->name != rootName) continue;
        anyRoot = true;
        std::string reason;
        GameObject* at = Below(*o, path, rest, reason);
        if (!at) {
            // With several roots of that name, the first one's failure is reported, and only if
            // none of them holds the path.
            if (firstWhy.empty()) firstWhy = reason;
            continue;
        }
        if (!found || (!found->activeInHierarchy() && at->activeInHierarchy())) found = at;
    }
    if (!anyRoot) return fail("no root object named " + Quote(rootName) + " (path " + Quote(path) + ")");
    if (!found) return fail(firstWhy);
    return found;
}

std::string UiPath::CheckClickable(std::string_view path, Selectable** widget) {
    std::string why;
    GameObject* obj = Find(path, &why);
    if (!obj) return why;
    if (!obj->activeInHierarchy()) {
        std::string off;
        // Overwritten on the way up, so the reason names the topmost object switched off, the one
        // to switch on first.
        for (Transform* t = &obj->transform(); t; t = t->parent())
            if (!t->gameObject().activeSelf()) off = t->Path();
        return Quote(path) + " is inactive (" + Quote(off) + " is switched off)";
    }
    Selectable* sel = nullptr;
    // With several widgets on one object the first is taken, even if it is disabled.
    for (auto* s : obj->GetComponents<Selectable>())
        if (!sel) sel = s;
    if (!sel) return Quote(path) + " has no button or other widget to operate";
    // Together with the active check above, these are the conditions of IsInteractable, tested one
    // at a time so that each gets its own reason.
    if (!sel->enabled()) return Quote(path) + "'s widget is disabled";
    if (!sel->interactable) return Quote(path) + " is not interactable";
    if (!CanvasGroup::EffectOn(*obj).interactable) return Quote(path) + " is not interactable (a CanvasGroup above it forbids it)";
    // Written only on success; callers must look at the returned reason before using it.
    if (widget) *widget = sel;
    return "";
}

std::string UiPath::Click(std::string_view path) {
    Selectable* w = nullptr;
    std::string why = CheckClickable(path, &w);
    if (!why.empty()) return why;
    return ClickWidget(path, *w);
}

std::string UiPath::Type(std::string_view path, const std::string& utf8) {
    Selectable* w = nullptr;
    std::string why = CheckClickable(path, &w);
    if (!why.empty()) return why;
    auto* field = dynamic_cast<InputField*>(w);
    if (!field) return Quote(path) + " is not an input field";
    // A field that already has the focus is typed into without another click, so nothing is
    // raycast in that case.
    if (!field->isFocused()) {
        why = ClickWidget(path, *w);
        if (!why.empty()) return why;
    }
    // Tested after the click, so a read-only field may be left focused although nothing is typed.
    if (field->readOnly) return Quote(path) + " is read-only";
    EventSystem::Current().Type(utf8);
    return "";
}

std::string UiPath::TypeAndSubmit(std::string_view path, const std::string& utf8) {
    std::string why = Type(path, utf8);
    if (!why.empty()) return why;
    // Sent only after Type succeeded, so a refused field never submits whatever else has the
    // focus.
    EventSystem::Current().Submit();
    return "";
}

std::string UiPath::SelectOption(std::string_view path, int index) {
    Selectable* w = nullptr;
    std::string why = CheckClickable(path, &w);
    if (!why.empty()) return why;
    auto* dd = dynamic_cast<Dropdown*>(w);
    if (!dd) return Quote(path) + " is not a dropdown";
    // Checked before the click, so a bad index leaves the list closed.
    if (index < 0 || index >= static_cast<int>(dd->options.size()))
        return Quote(path) + " has no option " + std::to_string(index) + " (it has " +
               std::to_string(dd->options.size()) + ")";
    // An open list is not clicked again; the option is then chosen by index and not by a press on
    // its row.
    if (!dd->IsExpanded()) {
        why = ClickWidget(path, *w);
        if (!why.empty()) return why;
    }
    dd->Select(index);
    return "";
}

// The inverse of Slider::OnDrag: the value becomes a place on the rectangle, and the drag turns
// that place back into a value. With a range of 20 to 60, value 30 gives n = 0.25; on a
// LeftToRight slider at x = 100 and 200 wide that is x = 150, which OnDrag reads as 0.25 again.
std::string UiPath::SetSlider(std::string_view path, float value) {
    Selectable* w = nullptr;
    std::string why = CheckClickable(path, &w);
    if (!why.empty()) return why;
    auto* slider = dynamic_cast<Slider*>(w);
    if (!slider) return Quote(path) + " is not a slider";
    // Drag to the value's place along the slider.
    float n = slider->maxValue == slider->minValue ? 0.0f
                                                   : (value - slider->minValue) / (slider->maxValue - slider->minValue);
    // A value outside the range drags to the nearer end and is not refused.
    n = std::clamp(n, 0.0f, 1.0f);
    Rect r = RectTransform::WorldRectOf(slider->gameObject());
    // Only the slider's own axis is changed below; the other stays at the centre.
    Vec2 at = r.center();
    switch (slider->direction) {
        case Slider::Direction::LeftToRight: at.x = r.x + n * r.width; break;
        case Slider::Direction::RightToLeft: at.x = r.xMax() - n * r.width; break;
        case Slider::Direction::BottomToTop: at.y = r.y + n * r.height; break;
        case Slider::Direction::TopToBottom: at.y = r.yMax() - n * r.height; break;
    }
    Vec2 pointer = PointerAt(slider->gameObject(), at);
    // Tested at the drag point and not at the centre, so a slider covered elsewhere can still be
    // set.
    why = Reach(path, *w, pointer);
    if (!why.empty()) return why;
    EventSystem::Current().Drag(pointer);
    return "";
}

}  // namespace engine::ui
