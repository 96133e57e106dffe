// Constructors of the game-state save records: their keys, display names and the hooks
// that belong to the records themselves.
#include "state/data/CurrencyData.h"
#include "state/data/InventoryData.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"

namespace Solvane::Data {

OtherData::OtherData() {
    Key = "Other";
    Name = "Lainnya";
}

void OtherData::OnNoData() {
    SoundVolume = 1.0f;
    MusicVolume = 1.0f;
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
