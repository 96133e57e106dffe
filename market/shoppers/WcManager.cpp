/*
 * Pairs the shared toilet sets with the scene's records by list index each time the component is
 * enabled.
 */
#include "market/shoppers/WcManager.h"

#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(WcManager);

void WcManager::Initialize() {
    for (auto& v : lisVarWcPosition)
        if (auto* set = v.get()) {
            set->posisiWc1 = {};
            set->posisiWc2 = {};
        }
    for (size_t i = 0; i < lisVarWcPosition.size(); ++i) {
        auto* set = lisVarWcPosition[i].get();
        if (!set) continue;
        // With three sets and two records, index 2 logs floor 3, and that set's posisiWc1 and
        // posisiWc2 stay cleared.
        if (i >= listWcPosition.size()) {
            engine::Log::Error("WcManager: no WC record for floor " + std::to_string(i + 1));
            continue;
        }
        const WcPosition& w = listWcPosition[i];
        set->posisiWc1 = w.posisiWc1;
        set->posisiWc1Depan = w.posisiWc1Depan;
        set->posisiWc2 = w.posisiWc2;
        set->posisiWc2Depan = w.posisiWc2Depan;
    }
}
