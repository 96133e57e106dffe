#include "market/data/PasarData.h"

#include "state/data/SaveRecords.h"

GRIYA_SAVE_RECORD(PasarData, 0);

PasarData::PasarData() {
    // A new game's market: one floor with two free, clean kiosks.
    PasarFloorData floor(0);
    floor.Kios.emplace_back(0);
    floor.Kios.emplace_back(1);
    Floors.push_back(std::move(floor));
    Key = "Rezar";
    Name = "Rezar";
}

// Rooms and market floors both once defaulted to "Wallpaper_Default", but one item key names
// one item: that key is the rooms' wallpaper, so a floor holding it takes the market's own
// default wallpaper instead of showing none.
void PasarData::OnLoaded() {
    for (auto& floor : Floors)
        if (floor.WallpaperSkin == "Wallpaper_Default") floor.WallpaperSkin = "Wallpaper_Pasar_Default";
}
