/*
 * Keeps a stall's skin, open state, keeper contract and stock; a default stall is open, with no
 * keeper unlocked and no stock entries.
 */
#pragma once
// One food stall, its keeper and its prepared stock.
#include <string>
#include <vector>

struct WarungStockData {
    std::string RecipeKey;
    int Stock = 0;

    template <class V>
    void Visit(V& v) {
        v("RecipeKey", RecipeKey);
        v("Stock", Stock);
    }
};

struct WarungData {
    std::string SkinKey = "Warung_Default";
    bool PenjagaWarungUnlocked = false;
    bool IsRobotNPC = false;
    // True even while no keeper is unlocked, so it does not say by itself that a keeper is at
    // work.
    bool IsNPCWorking = true;
    bool Opened = true;
    int PenjagaWarungEndOfContractDay = 0;
    std::vector<WarungStockData> Stocks;

    template <class V>
    void Visit(V& v) {
        v("SkinKey", SkinKey);
        v("PenjagaWarungUnlocked", PenjagaWarungUnlocked);
        v("IsRobotNPC", IsRobotNPC);
        v("IsNPCWorking", IsNPCWorking);
        v("Opened", Opened);
        v("PenjagaWarungEndOfContractDay", PenjagaWarungEndOfContractDay);
        v("Stocks", Stocks);
    }
};
