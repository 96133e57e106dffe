/*
 * Collects the save record types in a list ordered by slot and builds the game's record set from
 * it. Registrations from static objects reach the one shared instance through Add, which refuses a
 * repeated slot or name and remembers the clash. MakeGameData runs after them and throws if a
 * clash was noted.
 */
#include "state/data/SaveRecords.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace griya::state {

SaveRecords& SaveRecords::Instance() {
    // Made on first use, so registrations from static objects anywhere find it ready.
    static SaveRecords records;
    return records;
}

bool SaveRecords::Add(SaveRecordType type) {
    for (const auto& t : types_) {
        // Either match alone is a clash: the same class in slots 3 and 6 is refused just as two
        // classes in slot 3 are.
        if (t.slot != type.slot && t.name != type.name) continue;
        std::string clash = t.slot == type.slot ? "slot " + std::to_string(type.slot) + ": " + t.name + " and " + type.name
                                                : "record " + type.name + " in slots " + std::to_string(t.slot) +
                                                      " and " + std::to_string(type.slot);
        // Registration runs before main, when the log may not be set up yet.
        std::fprintf(stderr, "state: save record registered twice (%s); the first is kept\n", clash.c_str());
        clashes_.push_back(std::move(clash));
        return false;
    }
    // Static objects in different source files start in no fixed order, so the slot decides the
    // place: with 1, 3 and 5 listed, 2 goes in before 3.
    auto at = std::upper_bound(types_.begin(), types_.end(), type.slot,
                               [](int slot, const SaveRecordType& t) { return slot < t.slot; });
    types_.insert(at, std::move(type));
    return true;
}

std::unique_ptr<Solvane::Data::GameData> SaveRecords::MakeGameData() const {
    if (!clashes_.empty()) throw std::logic_error("save records registered twice: " + clashes_.front());
    auto data = std::make_unique<Solvane::Data::GameData>(true);
    // Each call makes fresh records, so two sets share none.
    for (const auto& t : types_) t.add(*data);
    return data;
}

}  // namespace griya::state
