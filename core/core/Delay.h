#pragma once
// Deferred calls: run a callback after some seconds of scaled game time, on the next frame,
// at the end of the frame, after some frames, or once a condition holds. A scene component;
// the static forms act on the Delay made last (Delay::Instance). What is pending on a Delay
// goes away with it when its scene is unloaded. A call cannot be cancelled, but every form
// takes an optional owner: once the owner is destroyed the call is skipped.
#include <functional>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/base/PerRun.h"

class Delay : public engine::Behaviour {
public:
    struct DelayedCallInfo {
        std::function<void()> Method;
        float CountDown = 0.0f;
        engine::LifeGuard Owner;
    };

    // The Delay made last; none once it has gone with its scene.
    static inline engine::PerRun<engine::Ref<Delay>> Instance;

    // Pending timed calls, in the order they were queued.
    std::vector<DelayedCallInfo> Calls;

    // The action runs in the per-frame step in which its countdown reaches 0 or less, never
    // inside this call (not even for 0 seconds). A call queued by a callback during the
    // step is reached in the same step.
    static void Wait(std::function<void()> action, float seconds, const engine::Object* owner = nullptr);
    static void NextFrame(std::function<void()> action, const engine::Object* owner = nullptr);
    // After drawing, at the end of the current frame.
    static void EndOfFrame(std::function<void()> action, const engine::Object* owner = nullptr);
    // A count of 0 or less runs the action before Frames returns; otherwise it runs on the
    // count-th frame after the call.
    static void Frames(std::function<void()> action, int frameCount, const engine::Object* owner = nullptr);
    // Tested once per frame from the next frame on; runs the action once.
    static void Until(std::function<bool()> condition, std::function<void()> action,
                      const engine::Object* owner = nullptr);

    // The same waits, started on this Delay.
    void WaitForNextFrame(std::function<void()> action, const engine::Object* owner = nullptr);
    void WaitForEndOfFrame(std::function<void()> action, const engine::Object* owner = nullptr);
    void WaitForFrames(std::function<void()> action, int frameCount, const engine::Object* owner = nullptr);
    void WaitUntil(std::function<bool()> condition, std::function<void()> action,
                   const engine::Object* owner = nullptr);

    void Awake() override;
    void Update() override;

private:
    static Delay* Current(const char* what);
};
