/*
 * Connects GameData's hooks to the JSON encoder and a key-value store. InstallRecordHooks must run
 * before EncodeRecord, which calls through the installed encoder.
 */
#include "state/startup/RecordText.h"

#include <stdexcept>
#include <vector>

#include "core/data/GameData.h"
#include "engine/data/KeyValueStore.h"
#include "state/data/SaveRecords.h"

namespace griya::state {

using namespace Solvane::Data;

std::unique_ptr<GameData> MakeGameData() { return SaveRecords::Instance().MakeGameData(); }

void InstallRecordHooks(std::shared_ptr<engine::data::KeyValueStore> store) {
    GameData::Encoder = Encoder::Json();
    // Each hook holds its own shared pointer, so the store lives as long as the hooks do.
    GameData::SaveMethod->HasData = [store](const std::string& key) { return store->Has(key); };
    GameData::SaveMethod->Load = [store](const std::string& key) {
        std::string text = store->Get(key);
        // The status is checked after the read to tell a failed read from an empty text; the
        // store's failures leave the hooks as exceptions.
        if (!store->ok()) throw std::runtime_error(store->LastError());
        return text;
    };
    GameData::SaveMethod->Save = [store](const std::string& key, const std::string& text) {
        if (!store->Set(key, text)) throw std::runtime_error(store->LastError());
    };
    GameData::SaveMethod->SaveMany = [store](const std::vector<std::pair<std::string_view, std::string_view>>& entries) {
        if (!store->SetMany(entries)) throw std::runtime_error(store->LastError());
    };
}

std::string EncodeRecord(BaseData& record) { return GameData::Encoder->Encode(record); }

engine::Status DecodeRecord(const std::string& text, BaseData& record) { return record.FromJson(text).ToStatus(); }

}  // namespace griya::state
