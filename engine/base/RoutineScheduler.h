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
    uint64_t order = 0;  // start order among all entries (nested ones when they begin)
    double deadline = 0.0;  // a timed wait's end on its clock
    Routine routine;
    std::shared_ptr<RoutineEntry> parent;  // the routine that yielded this one, waiting on it
    std::shared_ptr<RoutineEntry> child;   // the nested routine this one waits on
    size_t* liveCount = nullptr;           // the scheduler's count of entries, while it runs
    bool stopped = false;
    bool done = false;
    RoutineEntry() = default;
    RoutineEntry(const RoutineEntry&) = delete;
    RoutineEntry& operator=(const RoutineEntry&) = delete;
    ~RoutineEntry() {
        if (liveCount) --*liveCount;
    }
};

// Each waiting routine sits where its wait is tested: timed waits in a deadline heap per
// clock, end-of-frame and fixed-update waits in their own lists, and next-frame, frame-count
// and condition waits in a list tested every frame. A frame thus costs what is due, not what
// is pending. Those due in one pass still resume in the order they started.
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
        if (seenCancelEpoch_ != CancelState::Epoch()) dirty_ = true;
        Compact();
    }
    // A host with routines died: its entries must go at the next sweep.
    void MarkDirty() { dirty_ = true; }

    // Entries held, running or not yet swept.
    size_t Count() const { return live_; }
    void Clear();

    // Stopped explicitly, by its host's StopAllCoroutines / deactivation, or its host is gone.
    static bool IsStopped(const RoutineEntry& e);

private:
    using EntryPtr = std::shared_ptr<RoutineEntry>;
    void Advance(EntryPtr entry);
    // Puts an entry that has just yielded where its wait is tested.
    void File(EntryPtr entry);
    void StopEntry(RoutineEntry& e);
    void ResumeKind(std::vector<EntryPtr>& list);
    void PopDue(std::vector<EntryPtr>& heap, double now, int frame);
    void Compact();
    void Drop(RoutineEntry& e);

    std::vector<EntryPtr> scaled_;    // heap by deadline, scaled game time
    std::vector<EntryPtr> realtime_;  // heap by deadline, real time
    std::vector<EntryPtr> polled_;    // next frame, frame counts, conditions
    std::vector<EntryPtr> endOfFrame_;
    std::vector<EntryPtr> fixed_;
    std::vector<EntryPtr> ready_;     // reused by each pass
    std::vector<EntryPtr> later_;
    uint64_t nextOrder_ = 0;
    uint64_t seenCancelEpoch_ = 0;
    size_t live_ = 0;
    bool dirty_ = false;  // some entry was stopped since the last sweep
};

}  // namespace engine
