/*
 * Gathers the records of plots, stalls, counters, gardens and laundries in one tree and sets the
 * state a new site starts with. That is one plot, one food stall, one counter and the default
 * skins, but no garden or laundry.
 */
#pragma once
// Save record "Kavling": the whole boarding-house site. Scene objects hold references into
// this one tree, never copies; the next save writes whatever they changed.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/BaseData.h"
#include "site/data/KavlingDataInfo.h"
#include "site/data/LaundryData.h"
#include "site/data/LoketData.h"
#include "site/data/TamanData.h"
#include "site/data/WarungData.h"

class KavlingData : public Solvane::Data::BaseData,
                    public Solvane::Data::IGooglePlayGameData,
                    public Solvane::Data::IInstancedData {
public:
    // The single default element is plot A with one level 1 room, unoccupied.
    std::vector<KavlingDataInfo> Kavlings = std::vector<KavlingDataInfo>(1);
    std::vector<WarungData> Warung = std::vector<WarungData>(1);
    std::vector<std::string> GerbangSkins = {"Gerbang_Default"};
    std::vector<LoketData> Loket = std::vector<LoketData>(1);
    // Starts empty because a garden without a record counts as not built.
    std::vector<TamanData> Taman;
    std::vector<LaundryData> Laundry;
    std::vector<std::string> ToiletSkins = {"ExternalToilet_Default"};
    std::vector<std::string> KostNames = {"Kost Emak"};
    uint64_t TotalIncome = 0;

    KavlingData();

    // A new member needs a line here too, or the visitor never sees it.
    template <class V>
    void Visit(V& v) {
        v("Kavlings", Kavlings);
        v("Warung", Warung);
        v("GerbangSkins", GerbangSkins);
        v("Loket", Loket);
        v("Taman", Taman);
        v("Laundry", Laundry);
        v("ToiletSkins", ToiletSkins);
        v("KostNames", KostNames);
        v("TotalIncome", TotalIncome);
    }
};
