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
    // Integers of any size and whole numbers written as floats ("1e30"); 1.5 or text is a
    // damaged record.
    if (j.is_number_integer() || j.is_number_unsigned()) return true;
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d) return true;
    }
    error = "expected an integer, found " + j.dump();
    return false;
}

void CurrencyData::SavedBalance::ReadJson(const nlohmann::json& j) {
    constexpr int64_t kCap = std::numeric_limits<int64_t>::max();
    bool past = false;
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        past = !std::in_range<int64_t>(u);
        value = past ? kCap : static_cast<int64_t>(u);
    } else if (j.is_number_integer()) {
        value = j.get<int64_t>();
    } else {
        // 2^63 is the first double past the cap.
        const double d = j.get<double>();
        past = d >= 9223372036854775808.0;
        value = past                          ? kCap
                : d <= -9223372036854775808.0 ? std::numeric_limits<int64_t>::min()
                                              : static_cast<int64_t>(d);
    }
    if (past) pastCap += (pastCap.empty() ? "" : ", ") + std::string(field) + " " + j.dump();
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
