/*
 * Turns the events of one ENet host into relay bookkeeping and forwarding. Poll drives it:
 * received messages go to OnMessage, lost peers to OnLeft, and a peer that has merely connected
 * has no role until it allocates or joins. Three maps must agree: members_ gives a peer's
 * allocation and slot, byCode_ leads from a join code to an allocation id, and allocations_ holds
 * the slot table. OnLeft undoes what the two requests entered.
 */
#include "engine/net/RelayServer.h"

#include "engine/net/Bytes.h"
#include "engine/net/RelayProtocol.h"

namespace engine::net {

using namespace relay;

bool RelayServer::Listen(const std::string& bindAddress, uint16_t port, size_t maxPeers) {
    return host_.Listen(bindAddress, port, maxPeers);
}

std::vector<RelayServer::AllocationInfo> RelayServer::Allocations() const {
    std::vector<AllocationInfo> out;
    for (auto& [id, a] : allocations_) {
        AllocationInfo info = a.info;
        // The stored info's count is never updated; the slot table gives the current one.
        info.clients = a.slotToPeer.size();
        out.push_back(info);
    }
    return out;
}

void RelayServer::Poll(uint32_t waitMs) {
    events_.clear();
    host_.Poll(events_, waitMs);
    for (auto& e : events_) {
        if (e.kind == TransportEvent::Kind::Received) OnMessage(e.peer, e.data);
        else if (e.kind == TransportEvent::Kind::Disconnected) OnLeft(e.peer);
    }
    // Sends the replies and forwards queued by the handlers now instead of at the next Poll.
    host_.Flush();
}

std::string RelayServer::NewCode() {
    // No 0/O or 1/I: the code is read aloud and typed by hand.
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (;;) {
        std::string code(6, 'A');
        // sizeof counts the closing zero byte, so the modulus is 32. A code that a live allocation
        // already holds is drawn again.
        for (auto& c : code) c = kAlphabet[random_() % (sizeof kAlphabet - 1)];
        if (!byCode_.count(code)) return code;
    }
}

void RelayServer::Reply(PeerId peer, std::vector<uint8_t> bytes) { host_.Send(peer, bytes, Channel::Calls); }

void RelayServer::OnMessage(PeerId peer, const std::vector<uint8_t>& data) {
    ByteReader r(data);
    uint8_t code = r.U8();
    auto member = members_.find(peer);
    ByteWriter w;
    switch (code) {
        case kAllocate: {
            int max = r.U8();
            std::string type = r.Text8(kMaxConnectionTypeLength);
            w.U8(kAllocated);
            // Besides malformed requests this refuses a peer that already hosts or has joined, and
            // counts such as 0 or 65.
            if (!r.ok() || member != members_.end() || max < 1 || max > kMaxAllocationConnections) {
                w.U8(kBadRequest);
                // A refusal also carries id and code fields, because the requester reads all three
                // before checking any.
                w.VarU64(0);
                w.Text8("");
                Reply(peer, w.data());
                return;
            }
            Allocation a;
            a.info.id = nextAllocation_++;
            a.info.code = NewCode();
            a.info.maxConnections = max;
            a.info.connectionType = type;
            a.host = peer;
            byCode_[a.info.code] = a.info.id;
            members_[peer] = {a.info.id, 0};
            w.U8(kOk);
            w.VarU64(a.info.id);
            w.Text8(a.info.code);
            // Moved in last, since the reply above still reads the id and code from a.
            allocations_[a.info.id] = std::move(a);
            Reply(peer, w.data());
            return;
        }
        case kJoin: {
            std::string joinCode = r.Text8(kMaxCodeLength);
            w.U8(kJoined);
            auto found = r.ok() ? byCode_.find(joinCode) : byCode_.end();
            if (!r.ok() || member != members_.end()) {
                w.U8(kBadRequest);
            } else if (found == byCode_.end()) {
                w.U8(kNoSuchCode);
            } else {
                Allocation& a = allocations_[found->second];
                if (static_cast<int>(a.slotToPeer.size()) >= a.info.maxConnections) {
                    w.U8(kFull);
                } else {
                    // Slots are not reused: after slots 1 and 2 join and 1 leaves, the next client
                    // gets 3, so a late message for 1 cannot reach it.
                    PeerId slot = a.nextSlot++;
                    a.slotToPeer[slot] = peer;
                    members_[peer] = {a.info.id, slot};
                    w.U8(kOk);
                    Reply(peer, w.data());
                    ByteWriter j;
                    j.U8(kClientJoined);
                    j.VarU64(slot);
                    Reply(a.host, j.data());
                    return;
                }
            }
            Reply(peer, w.data());
            return;
        }
        default: break;
    }
    // Forwarding: only members of an allocation, each only its own side.
    if (member == members_.end()) return;
    auto alloc = allocations_.find(member->second.allocation);
    if (alloc == allocations_.end()) return;
    Allocation& a = alloc->second;
    if (member->second.slot == 0) {
        // Both host messages start with the slot, so it is read before the code is told apart.
        PeerId slot = static_cast<PeerId>(r.VarU64());
        if (code == kKick) {
            auto to = a.slotToPeer.find(slot);
            // The maps stay as they are here; OnLeft clears the slot and tells the host once the
            // Disconnected event comes.
            if (r.ok() && to != a.slotToPeer.end()) host_.DisconnectPeer(to->second);
            return;
        }
        if (code != kToClient) return;
        uint8_t channel = r.U8();
        auto to = a.slotToPeer.find(slot);
        if (!r.ok() || channel >= kChannelCount || to == a.slotToPeer.end()) return;
        w.U8(kFromHost);
        w.U8(channel);
        w.Bytes(r.Rest());
        host_.Send(to->second, w.data(), static_cast<Channel>(channel));
    } else {
        if (code != kToHost) return;
        uint8_t channel = r.U8();
        if (!r.ok() || channel >= kChannelCount) return;
        w.U8(kFromClient);
        // The slot comes from the relay's own record, not from the client's message.
        w.VarU64(member->second.slot);
        w.U8(channel);
        w.Bytes(r.Rest());
        host_.Send(a.host, w.data(), static_cast<Channel>(channel));
    }
}

void RelayServer::OnLeft(PeerId peer) {
    auto member = members_.find(peer);
    if (member == members_.end()) return;
    Member m = member->second;
    members_.erase(member);
    auto alloc = allocations_.find(m.allocation);
    if (alloc == allocations_.end()) return;
    Allocation& a = alloc->second;
    if (m.slot == 0) {
        // The host is gone: so is the room.
        for (auto& [slot, client] : a.slotToPeer) {
            // With their entries gone, the clients' own Disconnected events end at OnLeft's first
            // check.
            members_.erase(client);
            host_.DisconnectPeer(client);
        }
        // Must precede the erase below, which destroys a and the code in it.
        byCode_.erase(a.info.code);
        allocations_.erase(alloc);
        return;
    }
    a.slotToPeer.erase(m.slot);
    ByteWriter w;
    w.U8(kClientLeft);
    w.VarU64(m.slot);
    Reply(a.host, w.data());
}

}  // namespace engine::net
