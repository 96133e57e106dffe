#pragma once
// Push messaging: a registration token and incoming messages. The local stand-in hands out
// a device-local token once and never receives messages; tests raise both by hand.
#include <string>

#include "engine/base/Event.h"

namespace engine::platform {

class PushMessaging {
public:
    Event<const std::string&> TokenReceived;    // the token
    Event<const std::string&> MessageReceived;  // the sender
    // Starts delivery: the local stand-in raises TokenReceived on the next frame.
    void Start(const std::string& deviceId);
    bool Started() const { return started_; }

private:
    bool started_ = false;
};

// Internet reachability as the engine reports it.
class Reachability {
public:
    virtual ~Reachability() = default;
    virtual bool IsReachable() const { return reachable_; }
    void SetReachable(bool reachable) { reachable_ = reachable; }

private:
    bool reachable_ = true;
};

}  // namespace engine::platform
