#pragma once
// A transport carries byte messages between one server and its clients. The server names its
// clients by peer ids it hands out; a client names its server peer 0. Everything happens in
// Poll: connections, losses and received messages come out as events, in arrival order.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::net {

using PeerId = uint32_t;

// Channel 0 carries calls and object changes, channel 1 the per-tick state; both are
// reliable and ordered, each on its own, so a burst of state never holds back a call.
enum class Channel : uint8_t { Calls = 0, State = 1 };
inline constexpr size_t kChannelCount = 2;

struct TransportEvent {
    enum class Kind {
        Connected,     // server: a client came; client: the server accepted us
        Disconnected,  // server: a client left; client: the server is gone (or never answered)
        Received,
        Closed,  // server: the transport itself is gone (its relay link was lost)
    };
    Kind kind = Kind::Received;
    PeerId peer = 0;
    std::vector<uint8_t> data;
};

class Transport {
public:
    virtual ~Transport() = default;
    virtual bool IsServer() const = 0;
    virtual void Send(PeerId peer, std::span<const uint8_t> data, Channel channel) = 0;
    virtual void DisconnectPeer(PeerId peer) = 0;
    // Polls without waiting longer than waitMs and appends what happened.
    virtual void Poll(std::vector<TransportEvent>& out, uint32_t waitMs = 0) = 0;
    // Sends what is queued now rather than at the next poll.
    virtual void Flush() = 0;
    // Tells the other end and closes; no events follow.
    virtual void Shutdown() = 0;
};

}  // namespace engine::net
