#pragma once
// A closed route for pedestrians or path traffic: its children, in order, are the waypoints.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"

class PedestrianPath : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}

    // The waypoints' world positions, in order.
    std::vector<engine::Vec3> Waypoints() const;
};
