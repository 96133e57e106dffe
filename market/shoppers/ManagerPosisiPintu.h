#pragma once
// The market's single points (front door, walk-in entry and exit): each named entry fills
// the shared point of its key when this is enabled.
#include <vector>

#include "engine/base/Component.h"
#include "market/shoppers/ShopperPoints.h"

class ManagerPosisiPintu : public engine::Behaviour {
public:
    std::vector<NamedPoint> points;
    template <class V>
    void Visit(V& v) {
        v("points", points);
    }
    void OnEnable() override;
};
