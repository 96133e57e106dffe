#pragma once
// The escalator ends per floor; it hands itself to the shared set named by sharedKey when
// enabled, so templates can reach it.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "market/shoppers/ShopperPoints.h"

class ManagerEskalator : public engine::Behaviour {
public:
    std::vector<TanggaLantai> listTanggaLantai;
    std::string sharedKey;
    template <class V>
    void Visit(V& v) {
        v("listTanggaLantai", listTanggaLantai);
        v("sharedKey", sharedKey);
    }
    void OnEnable() override;
};
