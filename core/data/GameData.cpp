/*
 * Gathers saved records and writes them through the save hooks, then reports the outcome. A record
 * enters through Stage, which leaves it waiting in the run's shared group state or, with no group
 * open, goes straight on to StoreStaged. SaveAllData holds a group open around its pass, so its
 * records wait until Close. StoreStaged empties the waiting lists, calls the hooks, numbers what
 * was written and raises the result events.
 */
#include "core/data/GameData.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/base/Log.h"

namespace Solvane::Data {

GameData::~GameData() {
    // The run may already be over (a record set that outlives its Runtime).
    if (GameData** main = Main.TryGet(); main && *main == this) *main = nullptr;
}

GameData& GameData::RequireMain() {
    GameData* main = Main;
    if (!main) throw std::logic_error("GameData.Main has not been made");
    return *main;
}

GameData::SaveGroup::SaveGroup() { ++group_->depth; }

GameData::SaveGroup::~SaveGroup() { Close(); }

bool GameData::SaveGroup::Close() {
    if (!open_) return true;
    // Cleared first so that the destructor's own Close does not lower the depth again. With two
    // nested groups the inner Close goes from 2 to 1 and leaves the saves waiting; the outer one
    // reaches 0 and stores.
    open_ = false;
    if (--group_->depth > 0) return true;
    return StoreStaged();
}

bool GameData::Stage(BaseData& record, std::optional<std::pair<std::string, std::string>> side, bool changed) {
    if (side) group_->sides.push_back(std::move(*side));
    bool found = false;
    for (auto& s : group_->staged) {
        if (s.record != &record) continue;
        // A record saved twice in a group is listed once, and a change seen by either save sticks.
        // The store reads savedText_ later, so the latest text is written.
        s.changed = s.changed || changed;
        found = true;
    }
    if (!found) group_->staged.push_back({&record, changed});
    if (group_->depth > 0) return true;
    return StoreStaged();
}

bool GameData::StoreStaged() {
    std::vector<Staged> staged;
    // Emptied before any hook or listener runs, so a save made from one of them starts new lists.
    staged.swap(group_->staged);
    std::vector<std::pair<std::string, std::string>> sides;
    sides.swap(group_->sides);
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    entries.reserve(sides.size() + staged.size());
    // Sides go first: without a transaction, the text put aside is handed over before the record
    // that replaces it.
    for (auto& [k, v] : sides) entries.emplace_back(k, v);
    for (auto& s : staged)
        if (s.changed) entries.emplace_back(s.record->Key, s.record->savedText_);
    bool stored = true;
    std::vector<std::string> failedKeys;
    auto fail = [&](const std::string& keys, const std::exception& ex) {
        engine::Log::Error("Save of " + keys + " failed: " + ex.what());
        stored = false;
    };
    if (entries.empty()) {
    } else if (SaveMethod->SaveMany) {
        try {
            SaveMethod->SaveMany(entries);
        } catch (const std::exception& ex) {
            std::string keys;
            for (auto& [k, v] : entries) keys += (keys.empty() ? "" : ", ") + std::string(k);
            fail(keys, ex);
            for (auto& [k, v] : entries) failedKeys.emplace_back(k);
        }
    } else {
        // Without a transaction each entry goes on its own; one that fails stops no other.
        for (auto& [k, v] : entries) {
            try {
                if (!SaveMethod->Save) throw std::logic_error("the save hooks are not set");
                SaveMethod->Save(std::string(k), std::string(v));
            } catch (const std::exception& ex) {
                fail(std::string(k), ex);
                failedKeys.emplace_back(k);
            }
        }
    }
    std::vector<BaseData*> records;
    records.reserve(staged.size());
    bool wrote = false;
    for (auto& s : staged) {
        records.push_back(s.record);
        const bool failed = std::find(failedKeys.begin(), failedKeys.end(), s.record->Key) != failedKeys.end();
        if (!s.changed || failed) continue;
        s.record->storeHolds_ = true;
        // One store takes one number however many records it writes: at generation 7, three
        // changed records all become 8.
        if (!wrote) ++group_->generation;
        wrote = true;
        group_->generations[s.record->Key] = group_->generation;
    }
    // Each failure is reported, a success only when the store before it failed: after fail, fail,
    // ok, ok the listeners hear false, false, true.
    if (stored != !group_->lastStoreFailed || !stored) OnStoreResult.Invoke(stored);
    group_->lastStoreFailed = !stored;
    if (!records.empty()) OnSavesStored.Invoke(records, stored);
    return stored;
}

// The key takes the number as given, but the counter never goes back: at 5, a record set to 3
// carries 3 and the next store is still 6, while one set to 9 makes it 10.
void GameData::SetGeneration(const std::string& key, int64_t generation) {
    group_->generations[key] = generation;
    SeeGeneration(generation);
}

void GameData::SeeGeneration(int64_t generation) { group_->generation = std::max(group_->generation, generation); }

bool GameData::SaveAllData() {
    bool all = true;
    SaveGroup group;
    for (auto& d : Datas) {
        try {
            if (!d->Save()) all = false;
        } catch (const std::exception& ex) {
            engine::Log::Error("Save of \"" + d->Name + "\" (" + d->Key + ") failed: " + ex.what());
            all = false;
        }
    }
    // Outside any other group the hooks first run here, so a refused store shows in this answer,
    // not in the Save calls above.
    if (!group.Close()) all = false;
    if (all) OnSavedAll.Invoke();
    return all;
}

bool GameData::LoadAllData() {
    bool all = true;
    for (auto& d : Datas) {
        try {
            if (!d->Load()) all = false;
        } catch (const std::exception& ex) {
            engine::Log::Error("Load of \"" + d->Name + "\" (" + d->Key + ") failed: " + ex.what());
            all = false;
        }
    }
    return all;
}

engine::ListenerId GameData::OnAllDataSaved(std::function<void()> callback, const engine::Object* owner) {
    return RequireMain().OnSavedAll.Add(owner, std::move(callback));
}

engine::ListenerId GameData::OnDataSaved(std::function<void(BaseData&)> callback, const engine::Object* owner) {
    return RequireMain().OnSavedData.Add(owner, std::move(callback));
}

engine::ListenerId GameData::OnGPGDataSaved(std::function<void(BaseData&)> callback, const engine::Object* owner) {
    return RequireMain().OnSavedGPGData.Add(owner, std::move(callback));
}

}  // namespace Solvane::Data
