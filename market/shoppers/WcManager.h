#pragma once
// Points each floor's toilet set at the scene's toilet record of that floor.
#include <vector>

#include "engine/base/Component.h"
#include "market/shoppers/ShopperPoints.h"

class WcManager : public engine::Behaviour {
public:
    std::vector<SharedVar<VarWcPosition>> lisVarWcPosition;
    std::vector<WcPosition> listWcPosition;

    template <class V>
    void Visit(V& v) {
        v("lisVarWcPosition", lisVarWcPosition);
        v("listWcPosition", listWcPosition);
    }

    void OnEnable() override { Initialize(); }
    void Initialize();
};
