#pragma once
// Something agents walk around while it is enabled (a parked car). It stands in the crowd as
// a still agent of its footprint's radius, so agents steer clear of it; it does not cut the
// navmesh.
#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace engine {

class NavWorld;

class NavMeshObstacle : public Behaviour {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    bool carving = false;  // kept for scenes; the footprint is avoided either way

    ~NavMeshObstacle() override;

    template <class V>
    void Visit(V& v) {
        v("center", center);
        v("size", size);
        v("carving", carving);
    }

    bool isInCrowd() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    void Join(NavWorld& world);
    void Leave(NavWorld& world);
    void Hold(NavWorld& world);
    int crowdIndex_ = -1;
    Vec3 anchor_{0.0f};  // the object's point when it joined
    Vec3 placed_{0.0f};  // where it stands on the navmesh
};

}  // namespace engine
