#pragma once
// One bought plot: its block letter and the records of its built rooms, in room order.
#include <string>
#include <vector>

#include "site/data/KostData.h"

struct KavlingDataInfo {
    std::string Block = "A";
    std::vector<KostData> Kosts = std::vector<KostData>(1);
    int WaterLeakingCount = 0;

    template <class V>
    void Visit(V& v) {
        v("Block", Block);
        v("Kosts", Kosts);
        v("WaterLeakingCount", WaterLeakingCount);
    }
};
