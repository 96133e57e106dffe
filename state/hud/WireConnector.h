#pragma once
// A sagging wire between two UI points, drawn by a line renderer: after every frame the
// wire is laid again with Resolution points, lowest by BendRange in the middle.
#include "engine/base/Component.h"
#include "engine/ui/RectTransform.h"
#include "state/hud/UILineRenderer.h"

class WireConnector : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> Point1;
    engine::Ref<engine::ui::RectTransform> Point2;
    engine::Ref<UILineRenderer> LineRenderer;
    int Resolution = 30;
    float BendRange = 50.0f;

    template <class V>
    void Visit(V& v) {
        v("Point1", Point1);
        v("Point2", Point2);
        v("LineRenderer", LineRenderer);
        v("Resolution", Resolution);
        v("BendRange", BendRange);
    }

    void LateUpdate() override;
    // The wire from a to b (in one space).
    static std::vector<engine::Vec2> Lay(engine::Vec2 a, engine::Vec2 b, int resolution, float bend);
};
