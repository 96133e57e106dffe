#pragma once
// The placing preview of a side-income object. It follows the aim point and checks its spot:
// a box of 95 % of its collider, at its rotation, must overlap no collider outside itself on
// any layer but the ignored ones (triggers count); it shows the valid or the invalid colour.
// SnapRotateBy eases to the nearest multiple of 90 degrees after adding the step; RotateBy
// turns at once about the up axis, keeping the angle within 0 to 360. Both do nothing while
// the preview is hidden. Its own collider stays off.
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"

class PlacementPreview : public engine::Behaviour {
public:
    static constexpr float kBoxShare = 0.95f;
    static constexpr float kSnapSeconds = 0.15f;

    engine::LayerMask ignoredLayers;
    engine::Color validColor{0.3f, 0.9f, 0.4f, 0.6f};
    engine::Color invalidColor{0.95f, 0.25f, 0.2f, 0.6f};

    template <class V>
    void Visit(V& v) {
        v("ignoredLayers", ignoredLayers);
        v("validColor", validColor);
        v("invalidColor", invalidColor);
    }

    bool isValid = false;
    float Angle() const { return angle_; }

    void Init();
    void SetPositionBasedOnRaycast(engine::Vec3 point);
    void ShowPreview(bool show);
    void SnapRotateBy(float degrees);
    void RotateBy(float degrees);
    // The spot check at the current pose.
    bool Validate();

private:
    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
    float angle_ = 0.0f;
};
