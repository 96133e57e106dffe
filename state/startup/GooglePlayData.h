#pragma once
// The cloud copy of every cloud-marked save record: one saved-games snapshot per record,
// named by the record's key, holding the record's JSON text (UTF-8). After the first sign-in
// result it commits a record's snapshot each time the record is saved, and it offers the one
// cloud load at start-up. Only the phone's run mode uses it.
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

    uint64_t savedListener_ = 0;
    bool subscribed_ = false;
    // Real time of each key's last commit in this run: the played time grows by the time
    // since then, not by the whole run at every commit.
    std::map<std::string, double> lastCommitAt_;
};
