#pragma once
// How this run starts. The phone's path (sign in, load from the cloud snapshots or the local
// store, auto-save) is the default; the desktop development run loads the local store when
// the bootstrap is made and keeps sign-in, the cloud copy and the auto-save off.
#include "engine/base/PerRun.h"

namespace griya::state {

enum class RunMode { Phone, Development };

struct GameRun {
    static inline engine::PerRun<RunMode> mode = RunMode::Phone;
    static bool IsPhone() { return *mode == RunMode::Phone; }
};

}  // namespace griya::state
