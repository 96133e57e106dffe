#pragma once
// A polyline on the canvas: a band `thickness` wide along each segment, square at its ends,
// with the joint between consecutive bands filled. Points are relative to the centre of the
// graphic's rectangle; with `center` set, half of the rectangle's size is taken off every
// point first (points then count from its lower-left corner).
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/Graphic.h"

class UILineRenderer : public engine::ui::Graphic {
public:
    std::vector<engine::Vec2> points;
    float thickness = 10.0f;
    bool center = true;

    template <class V>
    void Visit(V& v) {
        Graphic::Visit(v);
        v("points", points);
        v("thickness", thickness);
        v("center", center);
    }

    void PopulateMesh(const engine::ui::Rect& rect, std::vector<engine::Vec2>& triangles) const override;
};
