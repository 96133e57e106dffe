#pragma once
// The timers of NPC states: asynchronous tasks resumed on the frame loop in scaled game time,
// each owned by one NpcTimer field of its host. Starting a timer again cancels the run it
// replaces, so a restarted timer never runs twice side by side; a state's exit cancels the
// timers its entry started. Every run also ends when its host is destroyed.
//
// Three forms: a countdown (a drawn number of milliseconds counted down per frame in a
// remaining-time field, optionally after a condition), a delay (one wait), and a condition.
// A run that is cancelled ends quietly and does not act. Await a countdown held in a local
// (`auto run = Countdown(...); if (!co_await run) ...`): the compiler we build with loses
// track of a temporary task awaited inside a condition.
#include <functional>

#include "engine/base/Math.h"
#include "engine/base/Task.h"

namespace griya::npc {

class NpcTimer {
public:
    // A fresh run: the previous one (if any) is cancelled. `life` is the host's destroy token.
    engine::CancellationToken Restart(const engine::CancellationToken& life) {
        Cancel();
        source_ = engine::CancellationTokenSource::CreateLinkedTokenSource({life});
        active_ = true;
        return source_.Token();
    }
    void Cancel() {
        if (active_) source_.Cancel();
        active_ = false;
    }
    // The token of the current run (a cancelled one when the timer is not running).
    engine::CancellationToken Token() const {
        if (active_) return source_.Token();
        engine::CancellationTokenSource dead;
        dead.Cancel();
        return dead.Token();
    }
    bool Running() const { return active_ && !source_.IsCancellationRequested(); }

private:
    engine::CancellationTokenSource source_;
    bool active_ = false;
};

// A whole number of milliseconds from a designer (min, max) pair: both truncated, max excluded.
int DrawMilliseconds(engine::Vec2 range);

// Counts `durationMs` down in `remaining` (milliseconds of scaled game time), after
// `startWhen` holds when it is given. True when it ran out, false when cancelled.
engine::Task<bool> Countdown(float durationMs, float* remaining, engine::CancellationToken token,
                             std::function<bool()> startWhen);
engine::Task<bool> Countdown(float durationMs, float* remaining, engine::CancellationToken token);

}  // namespace griya::npc
