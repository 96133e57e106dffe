#pragma once
// The save records of every subsystem, each with its fixed slot: the order they are listed,
// loaded and saved in. A subsystem registers its records from its own folder, once, in the
// record's .cpp after the class:
//
//   GRIYA_SAVE_RECORD(KavlingData, 6);
//
// Slots are for ever: a record keeps its slot, a new one takes the next free number. A slot
// or a class registered twice is a programmer's fault: Clashes() names it, the records test
// fails on any, and making the record set throws.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/GameData.h"

namespace griya::state {

struct SaveRecordType {
    int slot = 0;
    std::string name;  // the record's class
    // Makes a fresh record of this class and lists it in `data`.
    void (*add)(Solvane::Data::GameData& data) = nullptr;
};

class SaveRecords {
public:
    static SaveRecords& Instance();

    template <class R>
    bool Register(int slot, std::string_view name) {
        return Add(SaveRecordType{slot, std::string(name),
                                  [](Solvane::Data::GameData& data) { data.Add(std::make_shared<R>()); }});
    }

    // The registered records, by slot.
    const std::vector<SaveRecordType>& BySlot() const { return types_; }
    // "slot 6: KavlingData and OtherPlot", one line per refused registration.
    const std::vector<std::string>& Clashes() const { return clashes_; }

    // A record set of every registered record, by slot; it becomes GameData::Main. Throws
    // std::logic_error when a registration clashed.
    std::unique_ptr<Solvane::Data::GameData> MakeGameData() const;

private:
    bool Add(SaveRecordType type);
    std::vector<SaveRecordType> types_;
    std::vector<std::string> clashes_;
};

}  // namespace griya::state

#define GRIYA_SAVE_RECORD_CAT2(a, b) a##b
#define GRIYA_SAVE_RECORD_CAT(a, b) GRIYA_SAVE_RECORD_CAT2(a, b)
#define GRIYA_SAVE_RECORD(Type, Slot)                                                                \
    [[maybe_unused]] static const bool GRIYA_SAVE_RECORD_CAT(griyaSaveRecordRegistered_, __LINE__) = \
        ::griya::state::SaveRecords::Instance().Register<Type>(Slot, #Type)
