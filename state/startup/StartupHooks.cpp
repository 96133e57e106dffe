/*
 * Keeps the start-up hooks in one list, sorted by phase, order and name as they register, so
 * running a phase is a single pass over it.
 */
#include "state/startup/StartupHooks.h"

#include <algorithm>
#include <tuple>

namespace griya::state {

StartupHooks& StartupHooks::Instance() {
    // Built on first use, so static initialisers in other .cpp files can register in whatever
    // order they run.
    static StartupHooks hooks;
    return hooks;
}

bool StartupHooks::Register(StartupHook hook) {
    if (!hook.run) return false;
    auto key = [](const StartupHook& h) { return std::tie(h.phase, h.order, h.name); };
    auto at = std::upper_bound(hooks_.begin(), hooks_.end(), hook,
                               [&](const StartupHook& a, const StartupHook& b) { return key(a) < key(b); });
    hooks_.insert(at, std::move(hook));
    return true;
}

void StartupHooks::Run(StartupPhase phase) const {
    for (const auto& h : hooks_)
        if (h.phase == phase) h.run();
}

}  // namespace griya::state
