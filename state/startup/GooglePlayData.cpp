#include "state/startup/GooglePlayData.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Platform.h"
#include "state/startup/RecordText.h"
#include "state/startup/RunMode.h"

GRIYA_COMPONENT(GooglePlayData);

using Solvane::Data::BaseData;
using Solvane::Data::GameData;
namespace platform = engine::platform;

void GooglePlayData::Add(std::vector<std::string>& list, const std::string& key) {
    if (!Contains(list, key)) list.push_back(key);
}
void GooglePlayData::Remove(std::vector<std::string>& list, const std::string& key) {
    list.erase(std::remove(list.begin(), list.end(), key), list.end());
}
bool GooglePlayData::Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

std::string GooglePlayData::Description() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &local);
    return std::string("Save ") + buf;
}

void GooglePlayData::Init(GameData* Data, LogSink OnLog) {
    engine::DontDestroyOnLoad(&gameObject());
    onLog = std::move(OnLog);
    if (Data == DATA) return;
    DATA = Data;
    Instance::Set(this);
    if (griya::state::Run::IsPhone() && DATA && !subscribed_) {
        subscribed_ = true;
        engine::Ref<GooglePlayData> self(this);
        savedListener_ = DATA->OnSavedGPGData.Add(this, [self](BaseData& record) {
            if (self) self->Save(&record, [](bool) {});
        });
    }
}

void GooglePlayData::OnDestroy() {
    if (DATA && subscribed_) DATA->OnSavedGPGData.Remove(savedListener_);
    subscribed_ = false;
}

void GooglePlayData::Save(BaseData* Data, std::function<void(bool)> OnCompleted) {
    auto& p = platform::Platform::Current();
    const std::string key = Data->Key;
    if (Contains(Saves, key) || Contains(Loads, key)) return;
    if (!p.savedGames || !p.reachability->IsReachable() || !p.signIn || !p.signIn->IsAuthenticated()) return;
    AddSave(key);
    engine::Ref<GooglePlayData> self(this);
    // The record stays alive for the whole run (records are made once), so it may be held.
    p.savedGames->Open(
        key, platform::DataSource::ReadCacheOrNetwork, platform::ConflictResolution::UseLongestPlaytime,
        [self, Data, key, OnCompleted](platform::RequestStatus status, const platform::SnapshotMetadata& meta) {
            if (!self) return;
            if (status != platform::RequestStatus::Success) {
                if (OnCompleted) OnCompleted(false);
                self->RemoveSave(key);
                return;
            }
            double now = engine::Time::realtimeSinceStartup;
            auto it = self->lastCommitAt_.find(key);
            double since = it == self->lastCommitAt_.end() ? now : now - it->second;
            platform::SnapshotMetadataChange change{Description(), meta.totalPlayedSeconds + std::max(0.0, since)};
            std::string text = EncodeRecord(*Data);
            auto& games = platform::Platform::Current().savedGames;
            if (!games) {
                if (OnCompleted) OnCompleted(false);
                self->RemoveSave(key);
                return;
            }
            games->Commit(meta, change, platform::Bytes(text.begin(), text.end()),
                          [self, key, now, OnCompleted](platform::RequestStatus s, const platform::SnapshotMetadata&) {
                              if (!self) return;
                              bool ok = s == platform::RequestStatus::Success;
                              if (ok) self->lastCommitAt_[key] = now;
                              if (OnCompleted) OnCompleted(ok);
                              self->RemoveSave(key);
                          });
        });
}

void GooglePlayData::LoadData(std::function<void(bool)> OnCompleted, std::function<void()> OnFailed,
                              std::function<void(float)> OnProgress) {
    auto& p = platform::Platform::Current();
    if (p.signIn && p.savedGames && p.signIn->IsAuthenticated()) {
        engine::Ref<GooglePlayData> self(this);
        auto done = [self, OnCompleted](bool allHeld) {
            if (!self) return;
            self->Send(allHeld ? "Berhasil Memuat Data." : "Gagal Memuat Data.");
            if (OnCompleted) OnCompleted(allHeld);
        };
        StartCoroutine(LoadRoutine(done, OnFailed, OnProgress));
        return;
    }
    Send("Gagal Terhubung . . .");
    if (OnProgress) OnProgress(1.0f);
    if (OnFailed) OnFailed();
}

engine::Routine GooglePlayData::LoadRoutine(std::function<void(bool)> done, std::function<void()> failed,
                                            std::function<void(float)> progress) {
    bool allHeld = true;
    const auto records = DATA ? DATA->Datas : decltype(DATA->Datas){};
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        bool answered = false;
        bool stop = false;
        Load(
            records[i].get(),
            [&answered, &allHeld](bool held) {
                if (!held) allHeld = false;
                answered = true;
            },
            [&answered, &stop] {
                stop = true;
                answered = true;
            });
        while (!answered) co_yield nullptr;
        if (stop) {
            if (failed) failed();
            co_return;
        }
        if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(count));
        co_yield engine::WaitForSeconds{1.0f};
    }
    if (done) done(allHeld);
}

void GooglePlayData::Load(BaseData* Data, std::function<void(bool)> onLoaded, std::function<void()> onFailed) {
    const std::string key = Data->Key;
    const std::string name = Data->Name;
    if (Contains(Saves, key) || Contains(Loads, key)) {
        if (onFailed) onFailed();
        return;
    }
    Send("Memuat Data " + name + " . . .");
    AddLoad(key);
    auto& games = platform::Platform::Current().savedGames;
    engine::Ref<GooglePlayData> self(this);
    auto fail = [self, Data, key, name, onFailed] {
        Data->Load();
        if (onFailed) onFailed();
        self->Send("Data " + name + " Gagal Dimuat.");
        self->RemoveLoad(key);
    };
    if (!games) return fail();
    games->Open(key, platform::DataSource::ReadCacheOrNetwork, platform::ConflictResolution::UseLongestPlaytime,
                [self, Data, key, name, onLoaded, fail](platform::RequestStatus status,
                                                        const platform::SnapshotMetadata& meta) {
                    if (!self) return;
                    if (status != platform::RequestStatus::Success) return fail();
                    auto& g = platform::Platform::Current().savedGames;
                    if (!g) return fail();
                    g->Read(meta, [self, Data, key, name, onLoaded, fail](platform::RequestStatus s,
                                                                          const platform::Bytes& bytes) {
                        if (!self) return;
                        if (s != platform::RequestStatus::Success) return fail();
                        if (bytes.empty()) {
                            Data->Load();
                            if (onLoaded) onLoaded(false);
                            self->Send("Data " + name + " Gagal Dimuat.");
                            self->RemoveLoad(key);
                            return;
                        }
                        // The snapshot holds UTF-8 text; a text that does not decode counts
                        // as a failed read, and the record is left as the local store has it.
                        std::string text(bytes.begin(), bytes.end());
                        if (auto read = DecodeRecord(text, *Data); !read) {
                            engine::Log::Warning("Snapshot " + key + " unreadable: " + read.message());
                            return fail();
                        }
                        if (onLoaded) onLoaded(true);
                        self->Send("Data " + name + " Dimuat.");
                        self->RemoveLoad(key);
                    });
                });
}
