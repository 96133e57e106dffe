#pragma once
// Named achievement counters, kept in OtherData.Events. Every registration saves OtherData.
#include <string>

#include "engine/base/Event.h"
#include "state/data/GameEventInfo.h"

namespace Solvane::Data {

class OtherData;

class GameEvent {
public:
    static inline OtherData* data = nullptr;
    static inline bool Initialized = false;
    static inline engine::Event<GameEventInfo&> OnEventAdded;
    static inline engine::Event<GameEventInfo&> OnEventChanged;

    static void TryInit();
    static void Register(const std::string& Key) { Register(Key, 1); }
    static void Register(const std::string& Key, int value) { Register(Key, value, false); }
    static void Register(const std::string& Key, int value, bool saveValue);
    static bool HasEvent(const std::string& Key);
    static int Get(const std::string& Key);

    // Forgets the binding (a new record set was made, as tests do for every game).
    static void Reset() {
        data = nullptr;
        Initialized = false;
    }
};

}  // namespace Solvane::Data
