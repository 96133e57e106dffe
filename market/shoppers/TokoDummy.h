#pragma once
// Stands for an entertainment machine in a shopper's machine-visit list.
#include "engine/base/Component.h"
#include "market/shoppers/ShopperPoints.h"

class TokoDummy : public engine::Behaviour {
public:
    PointRef posisiDalamToko, posisiKasirToko;
    template <class V>
    void Visit(V& v) {
        v("posisiDalamToko", posisiDalamToko);
        v("posisiKasirToko", posisiKasirToko);
    }
};
