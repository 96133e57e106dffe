#pragma once
// Points the five floor sets at the scene's corner lists of floors 1 to 5.
#include <vector>

#include "engine/base/Component.h"
#include "market/shoppers/ShopperPoints.h"

class ManagerListPosisiSudutMall : public engine::Behaviour {
public:
    std::vector<SharedVar<VarListPosisiSudutMall>> varListPosisiSudutMall;
    std::vector<PointRef> lantai1ListPosisiSudutMall, lantai2ListPosisiSudutMall, lantai3ListPosisiSudutMall,
        lantai4ListPosisiSudutMall, lantai5ListPosisiSudutMall;

    template <class V>
    void Visit(V& v) {
        v("varListPosisiSudutMall", varListPosisiSudutMall);
        v("lantai1ListPosisiSudutMall", lantai1ListPosisiSudutMall);
        v("lantai2ListPosisiSudutMall", lantai2ListPosisiSudutMall);
        v("lantai3ListPosisiSudutMall", lantai3ListPosisiSudutMall);
        v("lantai4ListPosisiSudutMall", lantai4ListPosisiSudutMall);
        v("lantai5ListPosisiSudutMall", lantai5ListPosisiSudutMall);
    }

    void OnEnable() override { Initialize(); }
    void Initialize() { SetPosisiKeSo(); }
    // Floors beyond the set list are skipped with an error line.
    void SetPosisiKeSo();
};
