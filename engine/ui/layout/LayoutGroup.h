#pragma once
// Base of the layout groups: they place their active children (those with a RectTransform
// and not ignoreLayout) inside their rectangle less the padding. Placed children are
// anchored at the group's top-left corner (anchorMin = anchorMax = (0, 1)); their pivot is
// kept. Layout runs when the event system updates the tree (every frame, before input
// hit-tests, and on LayoutRebuilder::ForceRebuildLayoutImmediate).
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    template <class V>
    void Visit(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    template <class V>
    void Visit(V& v) {
        v("padding", padding);
        v("childAlignment", childAlignment);
    }

    // The size this group wants for its children (padding included).
    virtual Vec2 PreferredSize() const = 0;
    // Places the children inside the group's current rectangle.
    virtual void SetLayout() = 0;

    // The children the group places, in sibling order: a list the group keeps and fills again
    // at each call, since layouts run every frame.
    const std::vector<RectTransform*>& LayoutChildren() const;

protected:
    // Puts a child's rectangle at (x, y) from the group's top-left corner (y downwards),
    // with the given size.
    void Place(RectTransform& child, float x, float y, Vec2 size) const;

private:
    mutable std::vector<RectTransform*> children_;
};

}  // namespace engine::ui
