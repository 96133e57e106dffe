/*
 * Lays children out along a main axis (axis_) and a cross axis, with one body of code for rows and
 * columns: m and c index the x or y component of each vector. PreferredSize adds up the main sizes
 * and takes the largest cross size. SetLayout first measures every child and sums the flexible
 * weights, since a share can only be computed once all of them are known, then walks a cursor
 * along the main axis and places each child.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

// A controlled axis asks the child's content; an uncontrolled one reads the current rectangle, so
// a size set elsewhere is kept.
float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int a) const {
    if (Controls(a)) return LayoutRebuilder::PreferredSize(child.gameObject())[a];
    return child.rect().size()[a];
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const auto& children = LayoutChildren();
    int m = axis_, c = 1 - axis_;
    Vec2 out{static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
    float main = 0.0f, cross = 0.0f;
    for (auto* ch : children) {
        main += ChildSize(*ch, m);
        cross = std::max(cross, ChildSize(*ch, c));
    }
    // The test also keeps the unsigned size() - 1 from wrapping when there are no children.
    if (children.size() > 1) main += spacing * static_cast<float>(children.size() - 1);
    out[m] += main;
    out[c] += cross;
    return out;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const auto& children = LayoutChildren();
    if (children.empty()) return;
    int m = axis_, c = 1 - axis_;
    Vec2 size = RectTransform::SpaceOf(gameObject()).local.size();
    Vec2 inner = size - Vec2(padding.horizontal(), padding.vertical());
    Vec2 align = AnchorFraction(childAlignment);
    // Fraction of free space before a child: x from the left, y from the top.
    float before[2] = {align.x, 1.0f - align.y};

    std::vector<float>& pref = pref_;
    std::vector<float>& weight = weight_;
    pref.assign(children.size(), 0.0f);
    weight.assign(children.size(), 0.0f);
    float total = spacing * static_cast<float>(children.size() - 1), weights = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        pref[i] = ChildSize(*children[i], m);
        total += pref[i];
        float flex = LayoutRebuilder::FlexibleSize(children[i]->gameObject())[m];
        // A positive flexible value wins over force expand, which gives the other children a
        // weight of 1.
        weight[i] = flex > 0.0f ? flex : (Expands(m) ? 1.0f : 0.0f);
        weights += weight[i];
    }
    float extra = inner[m] - total;
    float cursor = 0.0f;
    // When the children overflow, extra is negative and the cursor stays at 0, so they run past
    // the far edge.
    if (extra > 0.0f && weights <= 0.0f) cursor = extra * before[m];

    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& ch = *children[i];
        float slot = pref[i];
        // With 300 inside, two children of 50, a gap of 10 and weights 1 and 3, extra is 190 and
        // the slots become 97.5 and 192.5, which fill the 300 with the gap.
        if (extra > 0.0f && weights > 0.0f) slot += extra * weight[i] / weights;
        Vec2 s;
        float offset[2];
        s[m] = Controls(m) ? slot : pref[i];
        // A controlled child fills its slot, so this offset is then just the cursor.
        offset[m] = cursor + (slot - s[m]) * before[m];
        if (Controls(c)) s[c] = Expands(c) ? inner[c] : ChildSize(ch, c);
        else s[c] = ChildSize(ch, c);
        offset[c] = (inner[c] - s[c]) * before[c];
        Place(ch, padding.left + offset[0], padding.top + offset[1], s);
        cursor += slot + spacing;
    }
}

GRIYA_COMPONENT(HorizontalLayoutGroup);
GRIYA_COMPONENT(VerticalLayoutGroup);

}  // namespace engine::ui
