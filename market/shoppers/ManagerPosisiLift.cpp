/*
 * Matches lift sets and scene records by index, clearing the sets in a first pass and filling them
 * in a second.
 */
#include "market/shoppers/ManagerPosisiLift.h"

#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(ManagerPosisiLift);

void ManagerPosisiLift::Initialize() {
    // Without this pass a floor lacking a record would keep the points its set held before.
    for (auto& v : listVarPosisiLift)
        if (auto* set = v.get()) *set = VarPosisiLift{};
    for (size_t i = 0; i < listVarPosisiLift.size(); ++i) {
        auto* set = listVarPosisiLift[i].get();
        if (!set) continue;
        if (i >= listPosisiLift.size()) {
            engine::Log::Error("ManagerPosisiLift: no lift record for floor " + std::to_string(i + 1));
            continue;
        }
        set->transformDepanLift = listPosisiLift[i].transformDepanLift;
        set->transformDalamLift = listPosisiLift[i].transformDalamLift;
    }
}
