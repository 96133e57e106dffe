#pragma once
// Points each floor's lift set at the scene's lift record of that floor.
#include <vector>

#include "engine/base/Component.h"
#include "market/shoppers/ShopperPoints.h"

class ManagerPosisiLift : public engine::Behaviour {
public:
    std::vector<SharedVar<VarPosisiLift>> listVarPosisiLift;
    std::vector<PosisiLift> listPosisiLift;

    template <class V>
    void Visit(V& v) {
        v("listVarPosisiLift", listVarPosisiLift);
        v("listPosisiLift", listPosisiLift);
    }

    void OnEnable() override { Initialize(); }
    // Sets without a scene record are left cleared, with an error line.
    void Initialize();
};
