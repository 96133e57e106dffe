#pragma once
// A room's running rent. `Kost` links back to the room at run time; the room sets it again
// when it starts with a running rent, so the link is not part of the stored text.
#include <vector>

#include "site/data/TenantData.h"

class KamarKost;

struct RentData {
    std::vector<TenantData> Tenants;
    float TotalRentTime = 0.0f;
    float RemainingRentTime = 0.0f;
    int RentPrice = 0;
    KamarKost* Kost = nullptr;
    bool IsTenantSpecial = false;

    template <class V>
    void Visit(V& v) {
        v("Tenants", Tenants);
        v("TotalRentTime", TotalRentTime);
        v("RemainingRentTime", RemainingRentTime);
        v("RentPrice", RentPrice);
        v("IsTenantSpecial", IsTenantSpecial);
    }
};
