#pragma once
// Runs routines for the frame loop: resumes them at the step their wait names, in the order
// they started. Owned by the Runtime; game code goes through Behaviour::StartCoroutine.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Routine.h"

namespace engine {

struct RoutineEntry {
    LifeGuard hostLife;
    Behaviour* host = nullptr;
    uint32_t epoch = 0;  // the host's routine epoch at the start; a newer one means stopped
    Routine routine;
    std::shared_ptr<RoutineEntry> parent;  // the routine that yielded this one, waiting on it
    std::shared_ptr<RoutineEntry> child;   // the nested routine this one waits on
    bool stopped = false;
    bool done = false;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    Coroutine Start(Behaviour* host, Routine routine);
    void Stop(const Coroutine& handle);
    // O(1): the host's routines are found stopped when next visited.
    void StopAll(Behaviour* host);

    // Step 4 of the frame: next-frame, timed and condition waits.
    void ResumeFrame();
    // Step 7: end-of-frame waits.
    void ResumeEndOfFrame();
    // After each physics step: fixed-update waits.
    void ResumeFixed();

    // Drops every stopped entry now (the runtime calls it before freeing dead objects).
    void Sweep() {
        dirty_ = true;
        Compact();
    }

    // Entries held, running or not yet swept.
    size_t Count() const;
    void Clear();

    // Stopped explicitly, by its host's StopAllCoroutines / deactivation, or its host is gone.
    static bool IsStopped(const RoutineEntry& e);

private:
    void Advance(std::shared_ptr<RoutineEntry> entry);
    void StopEntry(RoutineEntry& e);
    void ResumeKind(WaitKind kind);
    void Compact();
    std::vector<std::shared_ptr<RoutineEntry>> entries_;
    std::vector<std::shared_ptr<RoutineEntry>> ready_;  // reused by ResumeKind
    bool dirty_ = false;                // some entry ended or was stopped since the last sweep
};

}  // namespace engine
