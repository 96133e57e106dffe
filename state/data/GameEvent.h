#pragma once
// Named achievement counters, kept in OtherData.Events. Every registration saves OtherData.
// The binding to the record and the events are per run.
#include <string>

#include "engine/base/PerRun.h"
#include "state/data/GameEventInfo.h"

namespace Solvane::Data {

class OtherData;

class GameEvent {
public:
    static inline engine::PerRun<OtherData*> data;
    static inline engine::PerRun<bool> Initialized;
    static inline engine::PerRunEvent<GameEventInfo&> OnEventAdded;
    static inline engine::PerRunEvent<GameEventInfo&> OnEventChanged;

    static void TryInit();
    static void Register(const std::string& Key) { Register(Key, 1); }
    static void Register(const std::string& Key, int value) { Register(Key, value, false); }
    static void Register(const std::string& Key, int value, bool saveValue);
    // Registers a player's deed once and tells the running missions (the mission manager in
    // Instance), which wait on event keys.
    static void Count(const std::string& Key);
    static bool HasEvent(const std::string& Key);
    static int Get(const std::string& Key);
};

}  // namespace Solvane::Data
