#pragma once
// How this run reaches co-op rooms, as the command line asked (unset: the scene's own
// values): through the relay or plainly, and the address and port of the relay or host.
#include <optional>
#include <string>

#include "engine/base/PerRun.h"

struct CoopSettings {
    std::optional<bool> relay;
    std::optional<std::string> address;
    std::optional<int> port;

    static inline engine::PerRun<CoopSettings> Current;
};
