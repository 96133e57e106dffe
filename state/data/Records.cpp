// Constructors of the game-state save records: their keys, display names and the hooks
// that belong to the records themselves.
#include "core/missions/MissionData.h"
#include "state/data/CurrencyData.h"
#include "state/data/InventoryData.h"
#include "state/data/OtherData.h"
#include "state/data/SaveRecords.h"
#include "state/data/UserData.h"

#include <algorithm>
#include <cmath>

#include "state/data/Nickname.h"

namespace Solvane::Data {

OtherData::OtherData() {
    Key = "Other";
    Name = "Lainnya";
}

void OtherData::OnNoData() {
    SoundVolume = 1.0f;
    MusicVolume = 1.0f;
}

void OtherData::OnLoaded() {
    if (!std::isfinite(DataSaveTime)) DataSaveTime = 10.0f;  // the new-save interval
    DataSaveTime = std::clamp(DataSaveTime, kMinSaveTime, kMaxSaveTime);
}

void CurrencyData::OnLoaded() {
    Money = std::max<int64_t>(Money, 0);
    Diamond = std::max<int64_t>(Diamond, 0);
}

void UserData::OnLoaded() {
    PlayerName = griya::state::Nickname::Clean(PlayerName);
    if (PlayerName.empty()) PlayerName = "Rekto";  // the new-save name
}

UserData::UserData() {
    Key = "User";
    Name = "User";
    // Every save tells the current name, before the text is stored.
    OnDataSaved([this] { OnPlayerNameChanged.Invoke(PlayerName); });
}

CurrencyData::CurrencyData() {
    Key = "Currency";
    Name = "Keuangan";
}

InventoryData::InventoryData() {
    Key = "Inventory";
    Name = "Penyimpanan";
}

}  // namespace Solvane::Data

using namespace Solvane::Data;
GRIYA_SAVE_RECORD(InventoryData, 1);
GRIYA_SAVE_RECORD(CurrencyData, 2);
// The core library's mission record is saved with the game state's.
GRIYA_SAVE_RECORD(MissionData, 3);
GRIYA_SAVE_RECORD(UserData, 4);
GRIYA_SAVE_RECORD(OtherData, 5);
