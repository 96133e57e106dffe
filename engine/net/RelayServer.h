#pragma once
// The relay: hosts take allocations with a join code, clients join by the code as typed, and
// the relay forwards between each allocation's host and its clients (RelayProtocol.h). An
// allocation holds at most its asked-for number of clients; it ends when its host leaves,
// and its clients are dropped with it. It keeps nothing on disk.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/net/EnetHost.h"

namespace engine::net {

class RelayServer {
public:
    struct AllocationInfo {
        uint64_t id = 0;
        std::string code;
        int maxConnections = 0;
        std::string connectionType;  // recorded as the host asked; the link itself is ENet's
        size_t clients = 0;
    };

    // port 0: a free port is picked (Port() tells).
    bool Listen(const std::string& bindAddress, uint16_t port, size_t maxPeers = 256);
    uint16_t Port() const { return host_.Port(); }
    void Poll(uint32_t waitMs = 0);
    void Close() { host_.Close(); }

    std::vector<AllocationInfo> Allocations() const;

private:
    struct Allocation {
        AllocationInfo info;
        PeerId host = 0;
        std::map<PeerId, PeerId> slotToPeer;
        PeerId nextSlot = 1;
    };
    struct Member {
        uint64_t allocation = 0;
        PeerId slot = 0;  // 0: the allocation's host
    };

    void OnMessage(PeerId peer, const std::vector<uint8_t>& data);
    void OnLeft(PeerId peer);
    std::string NewCode();
    void Reply(PeerId peer, std::vector<uint8_t> bytes);

    EnetHost host_;
    std::map<uint64_t, Allocation> allocations_;
    std::map<std::string, uint64_t> byCode_;
    std::map<PeerId, Member> members_;
    uint64_t nextAllocation_ = 1;
    std::mt19937_64 random_{std::random_device{}()};
    std::vector<TransportEvent> events_;
};

}  // namespace engine::net
