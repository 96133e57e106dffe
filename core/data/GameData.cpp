#include "core/data/GameData.h"

#include <exception>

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

bool GameData::SaveAllData() {
    bool all = true;
    for (auto& d : Datas) {
        try {
            if (!d->Save()) all = false;
        } catch (const std::exception& ex) {
            engine::Log::Error("Save of \"" + d->Name + "\" (" + d->Key + ") failed: " + ex.what());
            all = false;
        }
    }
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
