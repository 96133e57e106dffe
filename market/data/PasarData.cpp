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
