#pragma once
// One ENet host with its peers named by ids: a listening host numbers the peers that connect
// to it from 1 up, a connecting host calls its one peer 0. Used by the direct transport, by
// the relay's clients and by the relay itself.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/Transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine::net {

class EnetHost {
public:
    // The largest message a listening host takes from a peer.
    static constexpr size_t kMaxPacketSize = 64 * 1024;

    EnetHost() = default;
    EnetHost(const EnetHost&) = delete;
    EnetHost& operator=(const EnetHost&) = delete;
    ~EnetHost();

    // Listens on bindAddress:port; port 0 lets the system pick a free one (Port() tells).
    bool Listen(const std::string& bindAddress, uint16_t port, size_t maxPeers);
    // Starts connecting to address:port; the outcome is a Connected or Disconnected event.
    bool Connect(const std::string& address, uint16_t port);
    bool IsOpen() const { return host_ != nullptr; }
    uint16_t Port() const { return port_; }

    bool Send(PeerId peer, std::span<const uint8_t> data, Channel channel);
    void DisconnectPeer(PeerId peer);
    void Poll(std::vector<TransportEvent>& out, uint32_t waitMs);
    void Flush();
    // Tells every peer at once and closes the host.
    void Close();

private:
    _ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    PeerId nextPeer_ = 1;
    bool listening_ = false;
    std::unordered_map<PeerId, _ENetPeer*> peers_;
};

}  // namespace engine::net
