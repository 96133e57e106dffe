/*
 * Turns a child count into columns and rows, then derives from them both the size the grid asks
 * for and the position of each child. PreferredSize and SetLayout share GridShape, so measuring
 * and placing agree on the shape for the same width. The width is the group's current one, so a
 * Flexible grid wraps by the rectangle it has now.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

void GridLayoutGroup::GridShape(int n, float innerWidth, int& columns, int& rows) const {
    int count = std::max(constraintCount, 1);
    if (constraint == Constraint::FixedColumnCount) columns = count;
    else if (constraint == Constraint::FixedRowCount) columns = std::max(1, (n + count - 1) / count);
    else {
        float step = cellSize.x + spacing.x;
        // The last column has no gap after it, hence the added spacing: width 320, cells of 100
        // and gaps of 10 give 330 / 110 = 3 columns. The 0.001 keeps an exact fit from rounding
        // down to one column less.
        columns = step > 0.0f ? static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / step)) : 1;
        columns = std::max(columns, 1);
    }
    if (constraint == Constraint::FixedRowCount) rows = count;
    else rows = std::max(1, (n + columns - 1) / columns);
    if (constraint != Constraint::FixedColumnCount && constraint != Constraint::FixedRowCount)
        columns = std::min(columns, std::max(n, 1));
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildren().size());
    float innerWidth = RectTransform::SpaceOf(gameObject()).local.width - static_cast<float>(padding.horizontal());
    int cols = 1, rows = 1;
    GridShape(n, innerWidth, cols, rows);
    if (n == 0) cols = rows = 0;
    auto span = [](int k, float cell, float gap) { return k > 0 ? k * cell + (k - 1) * gap : 0.0f; };
    return {padding.horizontal() + span(cols, cellSize.x, spacing.x),
            padding.vertical() + span(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::SetLayout() {
    const auto& children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    Vec2 size = RectTransform::SpaceOf(gameObject()).local.size();
    Vec2 inner = size - Vec2(padding.horizontal(), padding.vertical());
    int cols = 1, rows = 1;
    GridShape(n, inner.x, cols, rows);
    // Only occupied cells count towards the aligned block: 3 children in 4 fixed columns are
    // centred as 3 columns, not 4.
    int usedCols = std::min(cols, n), usedRows = std::min(rows, (n + cols - 1) / cols);
    if (startAxis == Axis::Vertical) {
        usedRows = std::min(rows, n);
        usedCols = std::min(cols, (n + rows - 1) / rows);
    }
    Vec2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x, usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    Vec2 align = AnchorFraction(childAlignment);
    float startX = padding.left + (inner.x - block.x) * align.x;
    // align.y is measured from the bottom while y runs down from the top, so it is flipped.
    float startY = padding.top + (inner.y - block.y) * (1.0f - align.y);
    for (int i = 0; i < n; ++i) {
        int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
        Place(*children[i], startX + col * (cellSize.x + spacing.x), startY + row * (cellSize.y + spacing.y), cellSize);
    }
}

GRIYA_COMPONENT(GridLayoutGroup);

}  // namespace engine::ui
