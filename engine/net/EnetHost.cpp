/*
 * Runs one ENet host, either listening for many peers or holding a client's single connection, and
 * turns ENet's events into TransportEvents. Listen or Connect opens it, closing an earlier one
 * first; Send queues packets, and Poll moves the traffic and reports what happened. peers_ leads
 * from an id to its ENet peer, and the peer's data field leads back. A client knows its server as
 * id 0, while a listening host numbers peers from nextPeer_.
 */
#include "engine/net/EnetHost.h"

#include <enet/enet.h>

#include <cstring>

namespace engine::net {

namespace {

// ENet keeps no state of its own on this platform, so asking again costs nothing.
bool InitEnet() { return enet_initialize() == 0; }

// The id is kept in the pointer value itself, so nothing is allocated or freed for it; a null data
// reads as id 0.
PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data)); }

}  // namespace

EnetHost::~EnetHost() { Close(); }

bool EnetHost::Listen(const std::string& bindAddress, uint16_t port, size_t maxPeers) {
    Close();
    if (!InitEnet()) return false;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, bindAddress.c_str()) != 0 &&
        enet_address_set_host(&address, bindAddress.c_str()) != 0)
        return false;
    address.port = port;
    host_ = enet_host_create(&address, maxPeers, kChannelCount, 0, 0);
    if (!host_) return false;
    // Nothing the game or the relay sends comes near this; a bigger packet is someone's attempt
    // to make the host buffer it.
    host_->maximumPacketSize = kMaxPacketSize;
    host_->maximumWaitingData = 4 * kMaxPacketSize;
    ENetAddress bound{};
    // With port 0 the system picks a free port, so the real one is read back from the socket.
    if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
    else port_ = port;
    listening_ = true;
    return true;
}

bool EnetHost::Connect(const std::string& address, uint16_t port) {
    Close();
    if (!InitEnet()) return false;
    ENetAddress to{};
    if (enet_address_set_host(&to, address.c_str()) != 0) return false;
    to.port = port;
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host_) return false;
    ENetPeer* peer = enet_host_connect(host_, &to, kChannelCount, 0);
    if (!peer) {
        Close();
        return false;
    }
    peer->data = reinterpret_cast<void*>(uintptr_t{0});
    // Entered before the handshake ends, so a failed attempt reaches Poll's disconnect case with a
    // known id and is reported as Disconnected.
    peers_[0] = peer;
    listening_ = false;
    return true;
}

bool EnetHost::Send(PeerId peer, std::span<const uint8_t> data, Channel channel) {
    auto it = peers_.find(peer);
    if (!host_ || it == peers_.end()) return false;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    // ENet owns the packet once it is queued; a refused one still belongs to this method.
    if (enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void EnetHost::DisconnectPeer(PeerId peer) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    // The entry stays in peers_ until Poll gets ENet's disconnect event, which removes it and
    // reports Disconnected.
    enet_peer_disconnect(it->second, 0);
}

void EnetHost::Poll(std::vector<TransportEvent>& out, uint32_t waitMs) {
    if (!host_) return;
    ENetEvent e;
    // Only this first call may wait, up to waitMs; the loop then drains the events already queued.
    int got = enet_host_service(host_, &e, waitMs);
    while (got > 0) {
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                PeerId id = 0;
                if (listening_) {
                    id = nextPeer_++;
                    e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                    peers_[id] = e.peer;
                }
                out.push_back({TransportEvent::Kind::Connected, id, {}});
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                PeerId id = IdOf(e.peer);
                // A peer that never finished connecting to a listening host was never named.
                if (peers_.erase(id) > 0) out.push_back({TransportEvent::Kind::Disconnected, id, {}});
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                PeerId id = IdOf(e.peer);
                if (peers_.count(id)) {
                    TransportEvent ev{TransportEvent::Kind::Received, id, {}};
                    ev.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                    out.push_back(std::move(ev));
                }
                enet_packet_destroy(e.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
        if (!host_) return;
        got = enet_host_check_events(host_, &e);
    }
}

void EnetHost::Flush() {
    if (host_) enet_host_flush(host_);
}

void EnetHost::Close() {
    if (!host_) return;
    // Notifies the peers without raising events, so Poll reports no Disconnected for them. It must
    // come before the destroy, which frees the memory these pointers refer to.
    for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, 0);
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
    peers_.clear();
    port_ = 0;
    nextPeer_ = 1;
}

}  // namespace engine::net
