/*
 * Copies scene points from the managers' own lists into the keyed shared sets. The per-floor
 * managers pair the two lists by index and skip entries whose key is empty, while the single-point
 * managers write directly under their key. Filling again overwrites the earlier references.
 */
#include "market/shoppers/ShopperPoints.h"

#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(ManagerListPosisiSudutMall);
GRIYA_COMPONENT(ManagerPosisiLift);
GRIYA_COMPONENT(WcManager);
GRIYA_COMPONENT(ManagerEskalator);
GRIYA_COMPONENT(ManagerPosisiPintu);
GRIYA_COMPONENT(TriggerMasukEskalator);
GRIYA_COMPONENT(TriggerKeluarEskalator);
GRIYA_COMPONENT(TokoDummy);
GRIYA_COMPONENT(MesinHiburanDummy);
GRIYA_COMPONENT(SpawnerPenyewaKios);

void ManagerListPosisiSudutMall::SetPosisiKeSo() {
    const std::vector<PointRef>* floors[] = {&lantai1ListPosisiSudutMall, &lantai2ListPosisiSudutMall,
                                             &lantai3ListPosisiSudutMall, &lantai4ListPosisiSudutMall,
                                             &lantai5ListPosisiSudutMall};
    // The error does not stop the fill: with three sets, floors 1 to 3 are still written. Sets
    // past the fifth are left untouched.
    if (varListPosisiSudutMall.size() < 5)
        engine::Log::Error("ManagerListPosisiSudutMall: " + std::to_string(varListPosisiSudutMall.size()) +
                           " floor sets for 5 floors");
    for (size_t i = 0; i < 5 && i < varListPosisiSudutMall.size(); ++i)
        if (auto* set = varListPosisiSudutMall[i].get()) set->listPosisiSudutMall = *floors[i];
}

void ManagerPosisiLift::Initialize() {
    // Sets outlive the scene objects, so all are emptied first. With five sets and four records,
    // the fifth ends up empty and is logged as floor 5, not left with earlier points.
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

void WcManager::Initialize() {
    for (auto& v : lisVarWcPosition)
        if (auto* set = v.get()) {
            set->posisiWc1 = {};
            set->posisiWc2 = {};
        }
    for (size_t i = 0; i < lisVarWcPosition.size(); ++i) {
        auto* set = lisVarWcPosition[i].get();
        if (!set) continue;
        // The index counts from 0 and the message from 1: six sets with four records log floors 5
        // and 6.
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

void ManagerEskalator::OnEnable() {
    // One reference is kept per key, so the manager enabled last is the one shoppers find.
    if (auto* set = SharedVar<engine::Ref<ManagerEskalator>>(sharedKey).get()) *set = this;
}

void ManagerPosisiPintu::OnEnable() {
    // If two entries share a key, the later one wins, and an entry without a point clears what the
    // key held.
    for (const auto& p : points)
        if (auto* set = SharedVar<PointRef>(p.key).get()) *set = p.point;
}
