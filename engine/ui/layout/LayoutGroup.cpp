/*
 * Gathers the children a layout group may place and writes a child's rectangle; concrete groups
 * call LayoutChildren first, then Place for each child.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/ui/layout/LayoutElement.h"

namespace engine::ui {

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
    // Callers hold a reference to this one list, so another call on the same group refills it
    // under them.
    std::vector<RectTransform*>& out = children_;
    out.clear();
    for (Transform* t : transform().children()) {
        GameObject& o = t->gameObject();
        if (!o.activeSelf() || o.IsDestroyPending()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) continue;
        auto* le = o.GetComponent<LayoutElement>();
        if (le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vec2 size) const {
    child.anchorMin = child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = size;
    // A 100 by 40 child with a centred pivot at (10, 20) gets anchoredPosition (60, -40).
    child.anchoredPosition = {x + child.pivot.x * size.x, -(y + (1.0f - child.pivot.y) * size.y)};
}

}  // namespace engine::ui
