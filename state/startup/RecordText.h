#pragma once
// The save layer as start-up wires it: the record set in its fixed order, the text hooks
// (JSON of each record's fields, decoded over the record in place) and the storage hooks
// (the key-value store).
#include <memory>
#include <string>

#include "engine/base/Status.h"

namespace engine::data {
class KeyValueStore;
}
namespace Solvane::Data {
class BaseData;
class GameData;
}  // namespace Solvane::Data

namespace griya::state {

// Every registered record (state/data/SaveRecords.h) in load and save order, by slot:
// PasarData "Rezar" 0, InventoryData "Inventory" 1, CurrencyData "Currency" 2, MissionData
// "MissionData" 3, UserData "User" 4, OtherData "Other" 5, KavlingData "Kavling" 6, then the
// later subsystems' records; all cloud-marked and filed in Instance. It becomes GameData.Main.
std::unique_ptr<Solvane::Data::GameData> MakeGameData();
void InstallRecordHooks(std::shared_ptr<engine::data::KeyValueStore> store);

std::string EncodeRecord(Solvane::Data::BaseData& record);
// Not ok (record untouched) when the text is not a valid form of the record; the message
// names the field ("Money: expected an integer").
engine::Status DecodeRecord(const std::string& text, Solvane::Data::BaseData& record);

}  // namespace griya::state

using griya::state::DecodeRecord;
using griya::state::EncodeRecord;
using griya::state::MakeGameData;
using griya::state::InstallRecordHooks;
