#pragma once
// The game's ordered set of save records: saves or loads them all, reports every save
// through events (one of which feeds the cloud copy) and holds the hooks that every record
// saves and loads through (per run: they live on the current engine::Runtime).
//
//   GameData::Encoder = Encoder::Json();
//   GameData::SaveMethod->Save = ...;                 // the key-value text store
//   GameData data(true, std::make_shared<CurrencyData>(), std::make_shared<OtherData>());  // Main of this run
//   GameData::LoadAll();
//
// Each record is saved and loaded on its own: one that fails is logged and the others go on.
// SaveAll stores all records in one transaction (one save generation); the records one
// player action changes are stored together the same way with a SaveGroup:
//
//   GameData::SaveGroup group;   // money and storage of a purchase: both or neither
//   Money::Main() = Money::Main() - price;
//   inventory.Commit();
//   group.Close();               // or when the group goes out of scope
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/core/Instance.h"
#include "core/data/BaseData.h"
#include "core/data/Encoder.h"
#include "core/data/SaveMethod.h"
#include "engine/base/Event.h"
#include "engine/base/PerRun.h"

namespace Solvane::Data {

class GameData {
public:
    // The game's record set of this run, when one was made asking for it.
    static inline engine::PerRun<GameData*> Main;
    static inline engine::PerRun<Solvane::Data::Encoder> Encoder;
    static inline engine::PerRun<Solvane::Data::SaveMethod> SaveMethod;

    // In the order given; records are never removed.
    std::vector<std::shared_ptr<BaseData>> Datas;
    // After a SaveAllData that saved every record.
    engine::Event<> OnSavedAll;
    // Whenever a listed record is saved (before its text is stored).
    engine::Event<BaseData&> OnSavedData;
    // Whenever a listed cloud-marked record is saved.
    engine::Event<BaseData&> OnSavedGPGData;

    // After each store of saves (one record, or a group): the records saved, each with its
    // text in SavedText(); `stored` is false when the store refused them. Raised also for
    // records that needed no write. The cloud copy commits from here, reusing the texts.
    static inline engine::PerRunEvent<const std::vector<BaseData*>&, bool> OnSavesStored;
    // After each store that failed, and after the first one that worked again.
    static inline engine::PerRunEvent<bool> OnStoreResult;

    // Saves made while one is open (on the main thread) are stored together when the
    // outermost closes. Groups nest.
    class SaveGroup {
    public:
        SaveGroup();
        ~SaveGroup();
        SaveGroup(const SaveGroup&) = delete;
        SaveGroup& operator=(const SaveGroup&) = delete;
        // Stores what was saved in it (once); false when the store refused. An inner
        // group's Close stores nothing and answers true.
        bool Close();

    private:
        bool open_ = true;
    };
    static bool InSaveGroup() { return group_->depth > 0; }

    // Save generations: each store that wrote a changed record is the next generation, and
    // each record carries the generation that last wrote its text. The cloud copy tags its
    // snapshots with them, so a start can tell a cloud copy cut off midway (the records of
    // one store disagree) and which copy of each record is the newer.
    static int64_t Generation() { return group_->generation; }
    // Per key: the generation of the text the record holds (absent: never stored this run
    // and not loaded with one).
    static const std::map<std::string, int64_t>& Generations() { return group_->generations; }
    // The record holds the text of that generation (it was loaded from a copy that said so);
    // numbering goes on past it.
    static void SetGeneration(const std::string& key, int64_t generation);
    // Numbering goes on past `generation` (one seen in a copy not taken).
    static void SeeGeneration(int64_t generation);
    // Hands a saved record to the open group, or stores it alone; used by BaseData::Save.
    static bool Stage(BaseData& record, std::optional<std::pair<std::string, std::string>> side, bool changed);

    // Becomes Main when asked, then lists each record in order (see Add).
    template <class... R>
    explicit GameData(bool setAsMain, std::shared_ptr<R>... records) : life_(std::make_shared<bool>(true)) {
        if (setAsMain) Main = this;
        (Add(std::move(records)), ...);
    }
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Binds the record to its class, wires its saves to OnSavedData (and OnSavedGPGData when
    // cloud-marked), files it in Instance when marked IInstancedData, and appends it.
    template <class R>
    void Add(std::shared_ptr<R> record) {
        static_assert(std::is_base_of_v<BaseData, R>, "GameData lists save records");
        if (!record) throw std::invalid_argument("GameData: a record is missing");
        BaseData::Bind(*record);
        std::weak_ptr<bool> life = life_;
        BaseData* raw = record.get();
        record->OnDataSaved([this, life, raw] {
            if (!life.expired()) OnSavedData.Invoke(*raw);
        });
        if (dynamic_cast<IGooglePlayGameData*>(raw)) {
            record->OnDataSaved([this, life, raw] {
                if (!life.expired()) OnSavedGPGData.Invoke(*raw);
            });
        }
        if (dynamic_cast<IInstancedData*>(raw)) Instance::Set(record);
        Datas.push_back(std::move(record));
    }

    // Saves every record in list order, then raises OnSavedAll when all were saved. A record
    // that fails is logged and the pass goes on; false when any failed.
    bool SaveAllData();
    // Loads every record in list order; one that fails is logged and the pass goes on.
    bool LoadAllData();

    // The first listed record that is a T; throws std::out_of_range when there is none.
    template <class T>
    T& GetData() {
        for (auto& d : Datas)
            if (auto* t = dynamic_cast<T*>(d.get())) return *t;
        throw std::out_of_range("GameData: no record of class " + Instance::NameOf<T>() + " is listed");
    }
    template <class T>
    bool SaveData() {
        return GetData<T>().Save();
    }

    static bool SaveAll() { return RequireMain().SaveAllData(); }
    static bool LoadAll() { return RequireMain().LoadAllData(); }
    template <class T>
    static T& Get() {
        return RequireMain().GetData<T>();
    }
    template <class T>
    static bool Save() {
        return RequireMain().SaveData<T>();
    }

    static engine::ListenerId OnAllDataSaved(std::function<void()> callback, const engine::Object* owner = nullptr);
    static engine::ListenerId OnDataSaved(std::function<void(BaseData&)> callback,
                                          const engine::Object* owner = nullptr);
    static engine::ListenerId OnGPGDataSaved(std::function<void(BaseData&)> callback,
                                             const engine::Object* owner = nullptr);

private:
    struct Staged {
        BaseData* record;
        bool changed;
    };
    static bool StoreStaged();
    static GameData& RequireMain();
    std::shared_ptr<bool> life_;
    // The open save groups of this run.
    struct GroupState {
        int depth = 0;
        std::vector<Staged> staged;
        std::vector<std::pair<std::string, std::string>> sides;
        bool failed = false;
        bool lastStoreFailed = false;
        int64_t generation = 0;
        std::map<std::string, int64_t> generations;
    };
    static inline engine::PerRun<GroupState> group_;
};

}  // namespace Solvane::Data
