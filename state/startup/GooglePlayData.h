#pragma once
// The cloud copy of every cloud-marked save record: one saved-games snapshot per record,
// named by the record's key, holding the record's JSON text (UTF-8). After the first sign-in
// result it commits a record's snapshot each time the record is saved, and it offers the one
// cloud load at start-up. Only the phone's run mode uses it.
//
// The snapshots are committed after the local store took the saves, with the text the store
// was given, and only for records whose text changed since their last commit. Every commit
// of one store (a SaveAll, a purchase) is one generation: each snapshot carries the
// generation of every snapshot as of its commit, so a start can tell a cloud copy whose
// commits were cut off midway (a kill, a failed commit) and continue with the local store,
// which always holds one whole generation, instead of a mix of two saves. The folder is
// flushed once per store.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Routine.h"

namespace Solvane::Data {
class BaseData;
class GameData;
}  // namespace Solvane::Data

class GooglePlayData : public engine::Behaviour {
public:
    using LogSink = std::function<void(const std::string&)>;

    LogSink onLog;
    Solvane::Data::GameData* DATA = nullptr;
    std::vector<std::string> Loads;
    std::vector<std::string> Saves;

    void Init(Solvane::Data::GameData* Data, LogSink OnLog);
    void LoadData(std::function<void(bool)> OnCompleted, std::function<void()> OnFailed,
                  std::function<void(float)> OnProgress);
    void Load(Solvane::Data::BaseData* Data, std::function<void(bool)> onLoaded, std::function<void()> onFailed);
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
    static void Add(std::vector<std::string>& list, const std::string& key);
    static void Remove(std::vector<std::string>& list, const std::string& key);
    static bool Contains(const std::vector<std::string>& list, const std::string& key);
    void Send(const std::string& message) const {
        if (onLog) onLog(message);
    }
    engine::Routine LoadRoutine(std::function<void(bool)> done, std::function<void()> failed,
                                std::function<void(float)> progress);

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
    std::map<std::string, std::string> cloudText_;
    int64_t generation_ = 0;  // the newest generation seen or made
    std::map<std::string, std::map<std::string, int64_t>> readGenerations_;
    // Records of the last load pass that had no data anywhere, neither snapshot nor local
    // text: a new game, which is not a failed load.
    size_t newRecords_ = 0;
    // Real time of each key's last commit in this run: the played time grows by the time
    // since then, not by the whole run at every commit.
    std::map<std::string, double> lastCommitAt_;
};
