/*
 * Wraps a callback in a detached coroutine, which keeps the moved function alive until the next
 * frame resumes it; an empty callback is dropped.
 */
#include "engine/platform/MainThread.h"

#include "engine/base/Frame.h"
#include "engine/base/Task.h"

namespace engine::platform {

namespace {
Task<void> RunNextFrame(std::function<void()> fn) {
    co_await NextFrame();
    fn();
}
}  // namespace

void PostToMainThread(std::function<void()> fn) {
    if (!fn) return;
    if (!Runtime::HasCurrent()) {
        fn();
        return;
    }
    RunNextFrame(std::move(fn)).Forget();
}

}  // namespace engine::platform
