/*
 * Timed calls sit in Calls and are counted down by Update, while the frame, end-of-frame and
 * condition waits run as coroutines started on the component. The static forms reach that
 * component through Instance, which Awake sets, so a call made before then is logged and dropped;
 * a frame count of 0 or less needs no component. All these paths end in RunGuarded, which tests
 * the owner when the call falls due, not when it is queued.
 */
#include "core/core/Delay.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Routine.h"
#include "engine/base/Task.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(Delay);

namespace {

// Runs a deferred callback unless its owner has gone; a throwing callback is logged and
// does not stop the calls after it.
void RunGuarded(const std::function<void()>& action, const engine::LifeGuard& owner) {
    // An empty std::function would throw when called, so it is passed over like a call whose owner
    // has gone.
    if (!action || !owner.Alive()) return;
    try {
        action();
    } catch (const std::exception& ex) {
        engine::Log::Error(std::string("Delay: a deferred call failed: ") + ex.what());
    } catch (...) {
        engine::Log::Error("Delay: a deferred call failed");
    }
}

// The parameters are taken by value because a coroutine keeps its own copies across a suspension;
// references could point at caller objects that are gone by the time it resumes.
engine::Routine NextFrameRoutine(std::function<void()> action, engine::LifeGuard owner) {
    co_yield engine::WaitForNextFrame{};
    RunGuarded(action, owner);
}

engine::Routine EndOfFrameRoutine(std::function<void()> action, engine::LifeGuard owner) {
    co_yield engine::WaitForEndOfFrame{};
    RunGuarded(action, owner);
}

engine::Routine FramesRoutine(std::function<void()> action, int frames, engine::LifeGuard owner) {
    // A count of 3 yields at i = 0, 1 and 2, so the action runs on resuming from the third wait.
    for (int i = 0; i < frames; ++i) co_yield engine::WaitForNextFrame{};
    RunGuarded(action, owner);
}

engine::Routine UntilRoutine(std::function<bool()> condition, std::function<void()> action,
                             engine::LifeGuard owner) {
    co_yield engine::WaitUntil(std::move(condition));
    RunGuarded(action, owner);
}

}  // namespace

void Delay::Awake() { Instance = this; }

Delay* Delay::Current(const char* what) {
    Delay* d = Instance.get();
    if (!d) engine::Log::Error(std::string("Delay.") + what + ": there is no Delay in the scene; the call is dropped");
    return d;
}

void Delay::Wait(std::function<void()> action, float seconds, const engine::Object* owner) {
    if (Delay* d = Current("Wait")) d->Calls.push_back({std::move(action), seconds, engine::LifeGuard(owner)});
}

void Delay::NextFrame(std::function<void()> action, const engine::Object* owner) {
    if (Delay* d = Current("NextFrame")) d->WaitForNextFrame(std::move(action), owner);
}

void Delay::EndOfFrame(std::function<void()> action, const engine::Object* owner) {
    if (Delay* d = Current("EndOfFrame")) d->WaitForEndOfFrame(std::move(action), owner);
}

void Delay::Frames(std::function<void()> action, int frameCount, const engine::Object* owner) {
    if (frameCount <= 0) {
        RunGuarded(action, engine::LifeGuard(owner));
        return;
    }
    if (Delay* d = Current("Frames")) d->WaitForFrames(std::move(action), frameCount, owner);
}

void Delay::Until(std::function<bool()> condition, std::function<void()> action, const engine::Object* owner) {
    if (Delay* d = Current("Until")) d->WaitUntil(std::move(condition), std::move(action), owner);
}

void Delay::WaitForNextFrame(std::function<void()> action, const engine::Object* owner) {
    StartCoroutine(NextFrameRoutine(std::move(action), engine::LifeGuard(owner)));
}

void Delay::WaitForEndOfFrame(std::function<void()> action, const engine::Object* owner) {
    StartCoroutine(EndOfFrameRoutine(std::move(action), engine::LifeGuard(owner)));
}

void Delay::WaitForFrames(std::function<void()> action, int frameCount, const engine::Object* owner) {
    // Repeated from Frames because this form can be called directly on a Delay.
    if (frameCount <= 0) {
        RunGuarded(action, engine::LifeGuard(owner));
        return;
    }
    StartCoroutine(FramesRoutine(std::move(action), frameCount, engine::LifeGuard(owner)));
}

void Delay::WaitUntil(std::function<bool()> condition, std::function<void()> action, const engine::Object* owner) {
    StartCoroutine(UntilRoutine(std::move(condition), std::move(action), engine::LifeGuard(owner)));
}

void Delay::Update() {
    const float dt = engine::Time::deltaTime;
    // The length is read afresh at every step: calls queued by a callback during the walk
    // are reached (and counted down by this frame's time) in the same walk. Callbacks only
    // append, so the entry at i stays in place while its callback runs.
    for (size_t i = 0; i < Calls.size();) {
        // Dropping the entry here releases its callback, and what that captured, without waiting
        // for the countdown.
        if (!Calls[i].Owner.Alive()) {
            Calls.erase(Calls.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // With 0.05 seconds and frames of 0.02, the countdown goes 0.03, 0.01, -0.01 and the call
        // runs in the third step.
        Calls[i].CountDown -= dt;
        if (Calls[i].CountDown > 0.0f) {
            ++i;
            continue;
        }
        // Method and owner are copied out first: the callback may queue another call, and growing
        // Calls can move its entries, which would destroy the function while it is running.
        std::function<void()> method = Calls[i].Method;
        engine::LifeGuard owner = Calls[i].Owner;
        RunGuarded(method, owner);
        // The index stays put, since erasing shifts the next entry into place i.
        Calls.erase(Calls.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
