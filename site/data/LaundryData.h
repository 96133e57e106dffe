#pragma once
// One unlocked laundry and the washing machines bought for it, in slot order.
#include <string>
#include <vector>

struct LaundryData {
    std::string Key;
    bool Opened = true;
    std::vector<std::string> Machines;

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Opened", Opened);
        v("Machines", Machines);
    }
};
