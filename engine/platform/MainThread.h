#pragma once
// Platform answers arrive on the main thread, on the frame after the request, the way a
// phone's service calls back: a caller never sees its callback run inside its own request.
#include <functional>

namespace engine::platform {

// Runs fn at step 4 of the next frame of the current runtime; at once when no runtime runs
// (tools and shut-down).
void PostToMainThread(std::function<void()> fn);

}  // namespace engine::platform
