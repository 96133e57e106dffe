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
        // An announced record is committed once the store has taken it (with it, the rest
        // of its generation), reusing the text the store was given.
        savedListener_ = DATA->OnSavedGPGData.Add(this, [self](BaseData& record) {
            if (self && std::find(self->wanted_.begin(), self->wanted_.end(), &record) == self->wanted_.end())
                self->wanted_.push_back(&record);
        });
        storedListener_ = GameData::OnSavesStored.Add(this, [self](const std::vector<BaseData*>& records, bool) {
            if (self) self->CommitStored(records);
        });
    }
}

void GooglePlayData::OnDestroy() {
    if (DATA && subscribed_) {
        DATA->OnSavedGPGData.Remove(savedListener_);
        GameData::OnSavesStored.Remove(storedListener_);
    }
    subscribed_ = false;
}

bool GooglePlayData::Coherent(const std::map<std::string, std::map<std::string, int64_t>>& read) {
    auto own = [&read](const std::string& key) -> int64_t {
        auto it = read.find(key);
        if (it == read.end()) return 0;
        auto g = it->second.find(key);
        return g == it->second.end() ? 0 : g->second;
    };
    const std::map<std::string, int64_t>* newest = nullptr;
    int64_t best = 0;
    for (const auto& [key, gens] : read) {
        if (own(key) > best) {
            best = own(key);
            newest = &gens;
        }
    }
    if (!newest) return true;
    for (const auto& [key, expected] : *newest)
        if (read.count(key) && own(key) != expected) return false;
    return true;
}

void GooglePlayData::CommitStored(const std::vector<BaseData*>& records) {
    std::vector<BaseData*> todo;
    for (BaseData* r : records) {
        auto it = std::find(wanted_.begin(), wanted_.end(), r);
        if (it == wanted_.end()) continue;
        wanted_.erase(it);
        auto text = cloudText_.find(r->Key);
        if (text != cloudText_.end() && text->second == r->SavedText()) continue;  // the snapshot holds it already
        if (Contains(Saves, r->Key) || Contains(Loads, r->Key)) continue;
        todo.push_back(r);
    }
    if (todo.empty()) return;
    auto& p = platform::Platform::Current();
    if (!p.savedGames || !p.reachability->IsReachable() || !p.signIn || !p.signIn->IsAuthenticated()) return;
    const int64_t generation = ++generation_;
    auto generations = cloudGeneration_;
    for (BaseData* r : todo) generations[r->Key] = generation;
    for (BaseData* r : todo) Commit(r, r->SavedText(), generations, generation, nullptr);
    if (auto& games = platform::Platform::Current().savedGames) games->Flush();
}

void GooglePlayData::Save(BaseData* Data, std::function<void(bool)> OnCompleted) {
    auto& p = platform::Platform::Current();
    const std::string key = Data->Key;
    if (Contains(Saves, key) || Contains(Loads, key)) return;
    if (!p.savedGames || !p.reachability->IsReachable() || !p.signIn || !p.signIn->IsAuthenticated()) return;
    const int64_t generation = ++generation_;
    auto generations = cloudGeneration_;
    generations[key] = generation;
    Commit(Data, EncodeRecord(*Data), std::move(generations), generation, std::move(OnCompleted));
    if (auto& games = platform::Platform::Current().savedGames) games->Flush();
}

void GooglePlayData::Commit(BaseData* Data, std::string text, std::map<std::string, int64_t> generations,
                            int64_t generation, std::function<void(bool)> OnCompleted) {
    const std::string key = Data->Key;
    AddSave(key);
    engine::Ref<GooglePlayData> self(this);
    // The record stays alive for the whole run (records are made once), so it may be held.
    auto& games = platform::Platform::Current().savedGames;
    games->Open(
        key, platform::DataSource::ReadCacheOrNetwork, platform::ConflictResolution::UseLongestPlaytime,
        [self, key, text = std::move(text), generations = std::move(generations), generation, OnCompleted](
            platform::RequestStatus status, const platform::SnapshotMetadata& meta) mutable {
            if (!self) return;
            auto& g = platform::Platform::Current().savedGames;
            if (status != platform::RequestStatus::Success || !g) {
                if (OnCompleted) OnCompleted(false);
                self->RemoveSave(key);
                return;
            }
            double now = engine::Time::realtimeSinceStartup;
            auto it = self->lastCommitAt_.find(key);
            double since = it == self->lastCommitAt_.end() ? now : now - it->second;
            platform::SnapshotMetadataChange change{Description(), meta.totalPlayedSeconds + std::max(0.0, since),
                                                    std::move(generations)};
            platform::Bytes bytes(text.begin(), text.end());
            g->Commit(meta, change, std::move(bytes),
                      [self, key, now, generation, text = std::move(text), OnCompleted](
                          platform::RequestStatus s, const platform::SnapshotMetadata&) mutable {
                          if (!self) return;
                          bool ok = s == platform::RequestStatus::Success;
                          if (ok) {
                              self->lastCommitAt_[key] = now;
                              self->cloudGeneration_[key] = generation;
                              self->cloudText_[key] = std::move(text);
                          }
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
            // A first start holds nothing to load: the bootstrap shows the new-game line.
            const bool newGame = self->DATA && self->newRecords_ == self->DATA->Datas.size();
            if (!newGame) self->Send(allHeld ? "Berhasil Memuat Data." : "Gagal Memuat Data.");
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
    readGenerations_.clear();
    newRecords_ = 0;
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
    if (!Coherent(readGenerations_)) {
        // The last commits were cut off: the snapshots hold two saves. The local store holds
        // one whole save (it is written before the snapshots), so the game goes on with it and
        // the next save makes the cloud copy whole again.
        bool local = false;
        for (const auto& r : records) local = local || (GameData::SaveMethod->HasData && GameData::SaveMethod->HasData(r->Key));
        if (local) {
            engine::Log::Warning("The cloud copy holds records of two saves; the game continues with the local save");
            if (DATA) DATA->LoadAllData();
            cloudText_.clear();
            loadedFromCloud_ = false;
            allHeld = false;
        } else {
            engine::Log::Warning("The cloud copy holds records of two saves and there is no local save to use instead");
        }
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
                    g->Read(meta, [self, Data, key, name, onLoaded, fail, meta](platform::RequestStatus s,
                                                                          const platform::Bytes& bytes) {
                        if (!self) return;
                        if (s != platform::RequestStatus::Success) return fail();
                        if (bytes.empty()) {
                            self->readGenerations_[key] = {};
                            const bool local = GameData::SaveMethod->HasData && GameData::SaveMethod->HasData(key);
                            Data->Load();
                            if (onLoaded) onLoaded(false);
                            if (local) self->Send("Data " + name + " Gagal Dimuat.");
                            else ++self->newRecords_;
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
                        self->readGenerations_[key] = meta.generations;
                        auto own = meta.generations.find(key);
                        self->cloudGeneration_[key] = own == meta.generations.end() ? 0 : own->second;
                        for (const auto& [k, gen] : meta.generations) self->generation_ = std::max(self->generation_, gen);
                        self->cloudText_[key] = std::move(text);
                        self->loadedFromCloud_ = true;
                        // The local text is not read on this path; one that is damaged is still
                        // kept aside by the next save instead of being lost under it.
                        Data->CheckStoredText();
                        if (onLoaded) onLoaded(true);
                        self->Send("Data " + name + " Dimuat.");
                        self->RemoveLoad(key);
                    });
                });
}
