#pragma once
// The cloud copy of every cloud-marked save record: one saved-games snapshot per record,
// named by the record's key, holding the record's JSON text (UTF-8). After the first sign-in
// result it commits a record's snapshot each time the record is saved, and it offers the one
// cloud load at start-up. Only the phone's run mode uses it.
//
// The snapshots are committed after the local store took the saves, with the text the store
// was given, and only for records whose snapshot does not hold that text. Every commit of
// one store (a SaveAll, a purchase, a payout) is one save generation (GameData::Generation):
// each snapshot carries the generation of every snapshot as of its commit, so a start can
// tell a cloud copy whose commits were cut off midway (a kill, a failed commit). The local
// store's generations are kept beside it (Stamps), written after each store.
//
// At start each record is taken from the newer whole copy: the snapshot when its generation
// is newer than the local store's (a save made on another device), the local store
// otherwise; a copy that cannot be read is passed over for the other; a cloud copy cut off
// midway is passed over for the local store. Every version passed over is kept: snapshots
// and local texts under the aside folder of the saved games, an unreadable local text
// under "<Key>.unreadable" in the store. A record with no readable copy starts from its
// new-game values, and the game goes on. The folder is flushed once per store.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/PerRun.h"
#include "engine/base/Routine.h"
#include "engine/platform/SavedGames.h"

namespace Solvane::Data {
class BaseData;
class GameData;
}  // namespace Solvane::Data

class GooglePlayData : public engine::Behaviour {
public:
    using LogSink = std::function<void(const std::string&)>;
    using Generations = std::map<std::string, int64_t>;

    // Where the local store's generations are kept (start-up puts them in a file beside the
    // store). Unset: unknown, and a whole cloud copy is taken over the local one.
    struct LocalStamps {
        std::function<std::optional<Generations>()> Read;
        std::function<bool(const Generations&)> Write;
    };
    static inline engine::PerRun<LocalStamps> Stamps;
    // Runs before this component lets go of the saves (the bootstrap's last save, so that
    // it still reaches the cloud copy).
    std::function<void()> BeforeLeaving;

    LogSink onLog;
    Solvane::Data::GameData* DATA = nullptr;
    std::vector<std::string> Loads;
    std::vector<std::string> Saves;

    void Init(Solvane::Data::GameData* Data, LogSink OnLog);
    void LoadData(std::function<void(bool)> OnCompleted, std::function<void()> OnFailed,
                  std::function<void(float)> OnProgress);
    void Save(Solvane::Data::BaseData* Data, std::function<void(bool)> OnCompleted);

    void AddLoad(const std::string& key) { Add(Loads, key); }
    void RemoveLoad(const std::string& key) { Remove(Loads, key); }
    void AddSave(const std::string& key) { Add(Saves, key); }
    void RemoveSave(const std::string& key) { Remove(Saves, key); }

    // "Save " and the local date and time.
    static std::string Description();

    // Whether the snapshots read (key -> the generations each carried) come from commits
    // that all finished: every snapshot holds the generation the newest one expects of it.
    static bool Coherent(const std::map<std::string, std::map<std::string, int64_t>>& read);
    // True once a load took at least one record from a snapshot.
    bool LoadedFromCloud() const { return loadedFromCloud_; }

    void OnDestroy() override;

private:
    // What one record's snapshot gave at start.
    struct CloudRead {
        enum class Kind { None, Whole, Bad } kind = Kind::None;
        std::string text;
        engine::platform::SnapshotMetadata meta;
        std::string why;  // for Bad: what is wrong with the text
    };

    static void Add(std::vector<std::string>& list, const std::string& key);
    static void Remove(std::vector<std::string>& list, const std::string& key);
    static bool Contains(const std::vector<std::string>& list, const std::string& key);
    void Send(const std::string& message) const {
        if (onLog) onLog(message);
    }
    engine::Routine LoadRoutine(std::function<void(bool)> done, std::function<void()> failed,
                                std::function<void(float)> progress);
    // Reads the record's snapshot; `failed` when the service answered with an error.
    void ReadCloud(Solvane::Data::BaseData* Data, std::function<void(CloudRead)> done, std::function<void()> failed);
    // Takes each record from its newer whole copy and keeps the versions passed over; false
    // when a record is not held by its snapshot.
    bool Choose(const std::vector<Solvane::Data::BaseData*>& records, std::map<std::string, CloudRead>& cloud);
    void KeepAside(const std::string& key, const std::string& why, const engine::platform::SnapshotMetadata& meta,
                   const std::string& text);
    int64_t GenerationOf(const std::string& key) const;
    Generations CloudGenerations() const;

    void CommitStored(const std::vector<Solvane::Data::BaseData*>& records);
    void Commit(Solvane::Data::BaseData* Data, std::string text, std::map<std::string, int64_t> generations,
                int64_t generation, std::function<void(bool)> OnCompleted);

    uint64_t savedListener_ = 0;
    uint64_t storedListener_ = 0;
    bool subscribed_ = false;
    bool loadedFromCloud_ = false;
    // Records announced for the cloud and not yet committed.
    std::vector<Solvane::Data::BaseData*> wanted_;
    // Per key: the generation its snapshot holds, and the text last committed (or read).
    std::map<std::string, int64_t> cloudGeneration_;
    std::map<std::string, std::shared_ptr<const std::string>> cloudText_;
    std::map<std::string, std::map<std::string, int64_t>> readGenerations_;
    // The generations last written to the stamps.
    std::optional<Generations> stamped_;
    // Records of the last load pass that had no data anywhere, neither snapshot nor local
    // text: a new game, which is not a failed load.
    size_t newRecords_ = 0;
    // Real time of each key's last commit in this run: the played time grows by the time
    // since then, not by the whole run at every commit.
    std::map<std::string, double> lastCommitAt_;
};
