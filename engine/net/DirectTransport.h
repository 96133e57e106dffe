#pragma once
// The plain transport: the server listens on an address and port, clients connect to it
// straight (on the LAN or on this machine).
#include <memory>
#include <string>

#include "engine/net/EnetHost.h"
#include "engine/net/Transport.h"

namespace engine::net {

class DirectTransport : public Transport {
public:
    // Null when the port cannot be bound (already in use) or the address does not resolve.
    static std::unique_ptr<DirectTransport> Listen(const std::string& bindAddress, uint16_t port, size_t maxClients);
    // Null when the address does not resolve; otherwise the outcome is the first event.
    static std::unique_ptr<DirectTransport> Connect(const std::string& address, uint16_t port);

    uint16_t Port() const { return host_.Port(); }

    bool IsServer() const override { return server_; }
    void Send(PeerId peer, std::span<const uint8_t> data, Channel channel) override { host_.Send(peer, data, channel); }
    void DisconnectPeer(PeerId peer) override { host_.DisconnectPeer(peer); }
    void Poll(std::vector<TransportEvent>& out, uint32_t waitMs) override { host_.Poll(out, waitMs); }
    void Flush() override { host_.Flush(); }
    void Shutdown() override { host_.Close(); }

private:
    EnetHost host_;
    bool server_ = false;
};

}  // namespace engine::net
