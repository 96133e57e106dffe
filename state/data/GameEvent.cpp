#include "state/data/GameEvent.h"

#include "core/core/Instance.h"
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
    if (entry) entry->value += value;
    else {
        data->Events.push_back(GameEventInfo{Key, value});
        entry = &data->Events.back();
    }
    OnEventAdded.Invoke(*entry);
    data->Save();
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
    return 0;
}

}  // namespace Solvane::Data
