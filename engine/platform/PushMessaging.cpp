/*
 * Posts one token, "local-" plus the device id, to the main thread; later starts do nothing, and
 * the object must outlive the posted call.
 */
#include "engine/platform/PushMessaging.h"

#include "engine/platform/MainThread.h"

namespace engine::platform {

void PushMessaging::Start(const std::string& deviceId) {
    if (started_) return;
    started_ = true;
    std::string token = "local-" + deviceId;
    PostToMainThread([this, token] { TokenReceived.Invoke(token); });
}

}  // namespace engine::platform
