/*
 * Keeps named counters as entries in the Events list of the OtherData record, found by a linear
 * search on the key. Reads and registrations first bind the record through TryInit. A registration
 * then adds to the matching entry or appends a new one, raises OnEventAdded and saves the record.
 * Count registers a value of 1 and then passes the key to the mission manager, if there is one.
 */
#include "state/data/GameEvent.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "state/data/OtherData.h"

namespace Solvane::Data {

void GameEvent::TryInit() {
    if (Initialized) return;
    data = Instance::Get<OtherData>();
    Initialized = true;
}

void GameEvent::Register(const std::string& Key, int value, bool) {
    TryInit();
    GameEventInfo* entry = nullptr;
    for (auto& e : data->Events)
        if (e.Key == Key) {
            entry = &e;
            break;
        }
    if (entry) {
        // A counter that reached the end of its range stays there instead of wrapping.
        const int64_t sum = static_cast<int64_t>(entry->value) + value;
        // The sum is taken in 64 bits so the addition itself cannot overflow: 2147483647 plus 1
        // gives 2147483648, which is clamped back to 2147483647.
        entry->value = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max()));
    }
    else {
        data->Events.push_back(GameEventInfo{Key, value});
        entry = &data->Events.back();
    }
    OnEventAdded.Invoke(*entry);
    data->Save();
}

void GameEvent::Count(const std::string& Key) {
    Register(Key);
    using Solvane::Gameplay::Missions::MissionManager;
    // The counter is already raised here, so a mission that reads it sees the new value.
    if (Instance::Has<MissionManager>())
        if (auto* m = Instance::Get<MissionManager>()) m->RegisterEvent(Key);
}

bool GameEvent::HasEvent(const std::string& Key) {
    TryInit();
    for (auto& e : data->Events)
        if (e.Key == Key) return true;
    return false;
}

int GameEvent::Get(const std::string& Key) {
    TryInit();
    for (auto& e : data->Events)
        if (e.Key == Key) return e.value;
    // An unknown key reads as 0, as does a stored zero; HasEvent tells the two apart.
    return 0;
}

}  // namespace Solvane::Data
