#pragma once
// Children in a grid of cellSize cells, `spacing` apart, filled row by row from the
// top-left (startAxis Horizontal) or column by column (Vertical). Columns: as many as fit
// the inner width (Flexible), or constraintCount (FixedColumnCount), or enough for
// constraintCount rows (FixedRowCount). Every child takes the cell size; the block of
// cells is placed inside the padding by childAlignment.
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/data/Visit.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    template <class V>
    void Visit(V& v) {
        LayoutGroup::Visit(v);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("startAxis", startAxis);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
    }

    Vec2 PreferredSize() const override;
    void SetLayout() override;

    // Columns and rows used for n children in a group of this inner width.
    void GridShape(int n, float innerWidth, int& columns, int& rows) const;
};

}  // namespace engine::ui

// Enum values by name, for scene documents.
template <>
struct engine::data::EnumNames<engine::ui::GridLayoutGroup::Axis> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Horizontal", 0}, {"Vertical", 1}};
        return n;
    }
};
template <>
struct engine::data::EnumNames<engine::ui::GridLayoutGroup::Constraint> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
        return n;
    }
};
