#pragma once
// What a subsystem runs at start-up, registered from its own folder (in any of its .cpp), so
// start-up never lists the subsystems:
//
//   GRIYA_STARTUP_HOOK(RecordsMade, 10, "Kavling plots", [] { ... });
//
// RecordsMade runs in the bootstrap once the save records exist and the core hooks are
// filled, before the saved game is loaded; GameSceneStarted when the gameplay scene has
// started (once per run); SiteBinding inside the site's scene-start binding of its record,
// after its plots and before its one save (KavlingManager says how a hook reaches it and
// reports a change). Within a phase hooks run by `order`, then by name.
#include <string>
#include <string_view>
#include <vector>

namespace griya::state {

enum class StartupPhase { RecordsMade, GameSceneStarted, SiteBinding };

struct StartupHook {
    StartupPhase phase = StartupPhase::RecordsMade;
    int order = 0;
    std::string name;
    void (*run)() = nullptr;
};

class StartupHooks {
public:
    static StartupHooks& Instance();
    bool Register(StartupHook hook);
    // Runs the hooks of the phase in their order.
    void Run(StartupPhase phase) const;
    const std::vector<StartupHook>& All() const { return hooks_; }

private:
    std::vector<StartupHook> hooks_;
};

}  // namespace griya::state

#define GRIYA_STARTUP_HOOK_CAT2(a, b) a##b
#define GRIYA_STARTUP_HOOK_CAT(a, b) GRIYA_STARTUP_HOOK_CAT2(a, b)
#define GRIYA_STARTUP_HOOK(Phase, Order, Name, ...)                                                        \
    [[maybe_unused]] static const bool GRIYA_STARTUP_HOOK_CAT(griyaStartupHookRegistered_, __LINE__) =   \
        ::griya::state::StartupHooks::Instance().Register(                                                 \
            ::griya::state::StartupHook{::griya::state::StartupPhase::Phase, Order, Name, __VA_ARGS__})
