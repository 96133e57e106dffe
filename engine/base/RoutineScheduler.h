#pragma once
// Runs routines for the frame loop: resumes them at the step their wait names, in the order
// they started. Owned by the Runtime; game code goes through Behaviour::StartCoroutine.
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Routine.h"

namespace engine {

struct RoutineEntry {
    LifeGuard hostLife;
    Behaviour* host = nullptr;
    Routine routine;
    std::shared_ptr<RoutineEntry> parent;  // the routine that yielded this one, waiting on it
    std::shared_ptr<RoutineEntry> child;   // the nested routine this one waits on
    bool stopped = false;
    bool done = false;
};

class RoutineScheduler {
public:
    Coroutine Start(Behaviour* host, Routine routine);
    void Stop(const Coroutine& handle);
    void StopAll(const Behaviour* host);

    // Step 4 of the frame: next-frame, timed and condition waits.
    void ResumeFrame();
    // Step 8: end-of-frame waits.
    void ResumeEndOfFrame();
    // After each physics step: fixed-update waits.
    void ResumeFixed();

    size_t Count() const;
    void Clear();

private:
    void Advance(std::shared_ptr<RoutineEntry> entry);
    void StopEntry(RoutineEntry& e);
    void ResumeKind(WaitKind kind);
    void Compact();
    std::vector<std::shared_ptr<RoutineEntry>> entries_;
};

}  // namespace engine
