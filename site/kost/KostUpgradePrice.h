#pragma once
// The prices of a row of rooms: what building and upgrading the room at each index of its
// plot costs, and the monthly rent every room of the row starts from. Designer data
// (content/site/prices), shared by the rooms that name it.
#include <cstdint>
#include <string>
#include <vector>

struct KostUpgradePriceInfo {
    int32_t UnlockPrice = 0;
    int32_t UpgradePrice = 0;

    template <class V>
    void Visit(V& v) {
        v("UnlockPrice", UnlockPrice);
        v("UpgradePrice", UpgradePrice);
    }
};

struct KostUpgradePrice {
    static constexpr const char* kContentPath = "site/prices";

    std::vector<KostUpgradePriceInfo> Prices;
    int32_t MonthlyRentPrice = 500000;
    int32_t MonthlyUpgradedRentAdditionalPrice = 100000;

    template <class V>
    void Visit(V& v) {
        v("Prices", Prices);
        v("MonthlyRentPrice", MonthlyRentPrice);
        v("MonthlyUpgradedRentAdditionalPrice", MonthlyUpgradedRentAdditionalPrice);
    }
};
