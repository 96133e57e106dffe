#pragma once
// The placing ghost of a side-income object. It follows the aim point and checks its spot: a
// box of 95 % of its collider's footprint, at the collider's own orientation, must overlap no
// collider outside the ghost's own hierarchy on any layer but layersToIgnore (triggers count);
// it then shows validMaterial or invalidMaterial. RotateBy turns it at once about the up
// axis, keeping the angle within 0 to 360; SnapRotateBy adds the step, rounds to the nearest
// multiple of 90 (a half to the even one) and eases there, one step per frame at
// snapLerpSpeed. Both do nothing while the ghost is hidden. Its own collider stays off.
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Routine.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Collider;
}

class PlacementPreview : public engine::Behaviour {
public:
    static constexpr float kBoxShare = 0.95f;
    static constexpr float kSnapDone = 0.1f;  // degrees left at which a snap turn lands

    engine::LayerMask layersToIgnore;
    // The ghost's footprint (none: the collider on the ghost's own object).
    engine::Ref<engine::Collider> col;
    engine::Color validMaterial{0.3f, 0.9f, 0.4f, 0.6f};
    engine::Color invalidMaterial{0.95f, 0.25f, 0.2f, 0.6f};
    float snapLerpSpeed = 10.0f;

    template <class V>
    void Visit(V& v) {
        v("layersToIgnore", layersToIgnore);
        v("col", col);
        v("validMaterial", validMaterial);
        v("invalidMaterial", invalidMaterial);
        v("snapLerpSpeed", snapLerpSpeed);
    }

    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    bool isValid = false;
    float currentRotationY = 0.0f;
    float Angle() const { return currentRotationY; }
    bool Snapping() const { return snapping_; }

    void Init();
    void SetPositionBasedOnRaycast(engine::Vec3 point);
    void ShowPreview(bool show);
    void SnapRotateBy(float degrees);
    void RotateBy(float degrees);
    // The spot check at the current pose.
    bool ValidatePlacement();

    // y wrapped into 0..360 (the snap and free turns' rule).
    static float Wrap(float y);
    // The snap target of `from` turned by `delta`: a multiple of 90, halves to the even one.
    static float SnapTarget(float from, float delta);

private:
    engine::Routine LerpRotationTo(float target);
    void ApplyRotation();
    engine::Coroutine snap_;
    bool snapping_ = false;
};
