#pragma once
// Save record "Currency": the two wallet balances. Only the wallets change them.
#include <cstdint>

#include "core/data/BaseData.h"

namespace Solvane::Data {

class CurrencyData : public BaseData, public IGooglePlayGameData, public IInstancedData {
public:
    int64_t Money = 750000;
    int64_t Diamond = 3;

    CurrencyData();
    // A balance below zero (a damaged or edited save) loads as zero.
    void OnLoaded() override;

    template <class V>
    void Visit(V& v) {
        v("Money", Money);
        v("Diamond", Diamond);
    }
};

}  // namespace Solvane::Data
