#pragma once
// Children in one row (Horizontal) or column (Vertical), `spacing` apart, in sibling order
// (left to right / top to bottom).
//
// Along the row: with childControl on that axis a child gets its preferred size, else it
// keeps its own. Space left over goes to the children that are flexible (LayoutElement
// flexible > 0, or every child when childForceExpand): a controlled child grows into its
// share, an uncontrolled one sits in its widened slot by childAlignment. With nothing
// flexible the whole row is placed by childAlignment.
// Across the row: a controlled child gets the full inner size when childForceExpand, else
// its preferred size; an uncontrolled one keeps its size; each is placed by childAlignment.
#include "engine/ui/layout/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    template <class V>
    void Visit(V& v) {
        LayoutGroup::Visit(v);
        v("spacing", spacing);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
        v("childForceExpandWidth", childForceExpandWidth);
        v("childForceExpandHeight", childForceExpandHeight);
    }

    Vec2 PreferredSize() const override;
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : axis_(mainAxis) {}

private:
    bool Controls(int a) const { return a == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int a) const { return a == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float ChildSize(const RectTransform& child, int a) const;
    int axis_;  // 0: a row, 1: a column
    std::vector<float> pref_, weight_;  // SetLayout's per-child sizes, kept between frames
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
    template <class V>
    void Visit(V& v) {
        HorizontalOrVerticalLayoutGroup::Visit(v);
    }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
    template <class V>
    void Visit(V& v) {
        HorizontalOrVerticalLayoutGroup::Visit(v);
    }
};

}  // namespace engine::ui
