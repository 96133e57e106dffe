/*
 * Holds a counter's skin, open state and keeper contract as plain values; by default it is open
 * and no keeper is unlocked.
 */
#pragma once
// One rental counter and its keeper.
#include <string>

struct LoketData {
    std::string SkinKey = "Loket_Default";
    // Opposite sense to WarungData::Opened: false means open.
    bool isClosed = false;
    bool PenjagaLoketUnlocked = false;
    bool IsRobotNPC = false;
    bool IsNPCWorking = true;
    int PenjagaLoketEndOfContractDay = 0;

    template <class V>
    void Visit(V& v) {
        v("SkinKey", SkinKey);
        v("isClosed", isClosed);
        v("PenjagaLoketUnlocked", PenjagaLoketUnlocked);
        v("IsRobotNPC", IsRobotNPC);
        v("IsNPCWorking", IsNPCWorking);
        v("PenjagaLoketEndOfContractDay", PenjagaLoketEndOfContractDay);
    }
};
