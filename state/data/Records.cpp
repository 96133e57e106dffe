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
#include <limits>
#include <string>
#include <utility>

#include "engine/base/Log.h"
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

void CurrencyData::SavedBalance::WriteJson(std::string& out) const {
    engine::data::json_detail::AppendInt(out, value);  // as any integer field writes
}

bool CurrencyData::SavedBalance::CheckJson(const nlohmann::json& j, std::string& error) {
    // Integers of any size the text can hold; anything else reads as any integer field does
    // (a whole number written as a float within 2^53, else a damaged record).
    if (j.is_number_integer() || j.is_number_unsigned()) return true;
    int64_t v = 0;
    engine::data::json_detail::DecodeContext ctx;
    if (engine::data::json_detail::ReadInt64(j, v, ctx)) return true;
    error = ctx.message;
    return false;
}

void CurrencyData::SavedBalance::ReadJson(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (std::in_range<int64_t>(u)) {
            value = static_cast<int64_t>(u);
            return;
        }
        value = std::numeric_limits<int64_t>::max();
        pastCap += (pastCap.empty() ? "" : ", ") + std::string(field) + " " + j.dump();
        return;
    }
    engine::data::json_detail::DecodeContext ctx;
    engine::data::json_detail::ReadInt64(j, value, ctx);  // checked by CheckJson
}

void CurrencyData::OnLoaded() {
    if (!pastCap_.empty() && pastCap_ != *toldPastCap_) {
        engine::Log::Warning("Currency: " + pastCap_ + " is past what the wallet holds; loaded as " +
                             std::to_string(std::numeric_limits<int64_t>::max()));
        *toldPastCap_ = pastCap_;
    }
    pastCap_.clear();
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
