/*
 * Keeps the market's lasting state in one record: the constructor seeds a new game, OnLoaded
 * replaces an outdated wallpaper key, and Visit lists the fields for the save code.
 */
#pragma once
// Save record "Rezar": the market building, its floors and kiosks, parking, skins and name.
#include <string>
#include <vector>

#include "core/data/BaseData.h"
#include "market/data/PasarFloorData.h"

class PasarData : public Solvane::Data::BaseData,
                  public Solvane::Data::IGooglePlayGameData,
                  public Solvane::Data::IInstancedData {
public:
    std::vector<PasarFloorData> Floors;
    ParkingAreaData ParkingData;
    int UnlockedFloors = 1;
    std::string PasarName = "Rezar Marsolo";
    std::string PasarSkin = "Pasar_Default";
    std::string PasarLogo = "Logo_Default";
    int MoneyNormalized = 0;

    PasarData();
    void OnLoaded() override;

    // A field missing from this list does not reach the visitor, which sees the strings and not
    // the member names.
    template <class V>
    void Visit(V& v) {
        v("Floors", Floors);
        v("ParkingData", ParkingData);
        v("UnlockedFloors", UnlockedFloors);
        v("PasarName", PasarName);
        v("PasarSkin", PasarSkin);
        v("PasarLogo", PasarLogo);
        v("MoneyNormalized", MoneyNormalized);
    }
};
