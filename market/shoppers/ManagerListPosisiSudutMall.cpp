/*
 * Copies each floor's corner list into the shared set at the same index, so set 0 serves floor 1.
 * A list is replaced whole, so enabling again adds no duplicates.
 */
#include "market/shoppers/ManagerListPosisiSudutMall.h"

#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(ManagerListPosisiSudutMall);

void ManagerListPosisiSudutMall::SetPosisiKeSo() {
    const std::vector<PointRef>* floors[] = {&lantai1ListPosisiSudutMall, &lantai2ListPosisiSudutMall,
                                             &lantai3ListPosisiSudutMall, &lantai4ListPosisiSudutMall,
                                             &lantai5ListPosisiSudutMall};
    if (varListPosisiSudutMall.size() < 5)
        engine::Log::Error("ManagerListPosisiSudutMall: " + std::to_string(varListPosisiSudutMall.size()) +
                           " floor sets for 5 floors");
    // Both limits matter: a sixth set has no list to take, and a short set list ends the loop
    // early.
    for (size_t i = 0; i < 5 && i < varListPosisiSudutMall.size(); ++i)
        if (auto* set = varListPosisiSudutMall[i].get()) set->listPosisiSudutMall = *floors[i];
}
