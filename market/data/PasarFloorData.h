/*
 * Plain data for the floors and the parking area held by PasarData; each struct hands its fields
 * to a visitor by name.
 */
#pragma once
// One opened market floor with its kiosks and skin keys ("" means none).
#include <string>
#include <vector>

#include "market/data/PasarKiosData.h"

struct PasarFloorData {
    // A Kios keeps a plain pointer to its entry in this list, so adding or removing entries while
    // one is bound can leave that pointer dangling.
    std::vector<PasarKiosData> Kios;
    // Stays -1 until a floor number is given.
    int FloorID = -1;
    // Not "Wallpaper_Default", which belongs to the rooms and is replaced by PasarData::OnLoaded.
    std::string WallpaperSkin = "Wallpaper_Pasar_Default";
    std::string CarpetSkin = "Carpet_Default";
    std::string PillarSkin = "Pillar_Default";
    std::string HangingDecorationSkin = "HangingDecoration_Default";
    std::string EscallatorSkin = "Escallator_Default";

    PasarFloorData() = default;
    explicit PasarFloorData(int floorId) : FloorID(floorId) {}

    template <class V>
    void Visit(V& v) {
        v("Kios", Kios);
        v("FloorID", FloorID);
        v("WallpaperSkin", WallpaperSkin);
        v("CarpetSkin", CarpetSkin);
        v("PillarSkin", PillarSkin);
        v("HangingDecorationSkin", HangingDecorationSkin);
        v("EscallatorSkin", EscallatorSkin);
    }
};

// The market's parking area; level 0 means not built.
struct ParkingAreaData {
    int Level = 0;
    int PricePerVehicle = 2000;
    int TotalIncome = 0;
    int TotalUncollectedIncome = 0;

    bool Unlocked() const { return Level > 0; }

    template <class V>
    void Visit(V& v) {
        v("Level", Level);
        v("PricePerVehicle", PricePerVehicle);
        v("TotalIncome", TotalIncome);
        v("TotalUncollectedIncome", TotalUncollectedIncome);
    }
};
