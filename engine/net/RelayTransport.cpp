/*
 * Speaks the relay's protocol over link_, whose single peer 0 is the relay. Poll moves the state
 * along: Connecting until the link is up, Waiting once the request is sent, then Ready or Failed
 * by the answer, and Closed if a ready link is lost. Send and DisconnectPeer do nothing outside
 * Ready. server_ decides which codes are written and which are accepted.
 */
#include "engine/net/RelayTransport.h"

#include "engine/net/Bytes.h"
#include "engine/net/RelayProtocol.h"

namespace engine::net {

using namespace relay;

std::unique_ptr<RelayTransport> RelayTransport::Allocate(const std::string& relayAddress, uint16_t relayPort,
                                                         int maxConnections, const std::string& connectionType,
                                                         Ready onReady) {
    auto t = std::make_unique<RelayTransport>();
    t->server_ = true;
    t->maxConnections_ = maxConnections;
    t->connectionType_ = connectionType;
    t->onReady_ = std::move(onReady);
    // The object is returned even so; the first Poll reports the failure, so the callback does not
    // run before the caller holds the transport.
    if (!t->link_.Connect(relayAddress, relayPort)) t->state_ = State::Failed;
    return t;
}

std::unique_ptr<RelayTransport> RelayTransport::Join(const std::string& relayAddress, uint16_t relayPort,
                                                     const std::string& code, Ready onReady) {
    auto t = std::make_unique<RelayTransport>();
    t->code_ = code;
    t->onReady_ = std::move(onReady);
    if (!t->link_.Connect(relayAddress, relayPort)) t->state_ = State::Failed;
    return t;
}

void RelayTransport::Finish(bool ok, const std::string& text) {
    state_ = ok ? State::Ready : State::Failed;
    if (!ok) link_.Close();
    // State and link are settled first, so the callback already sees ready() or failed().
    if (auto cb = std::move(onReady_)) cb(ok, text);
}

void RelayTransport::Send(PeerId peer, std::span<const uint8_t> data, Channel channel) {
    if (state_ != State::Ready) return;
    ByteWriter w;
    if (server_) {
        w.U8(kToClient);
        w.VarU64(peer);
    } else {
        w.U8(kToHost);
    }
    // The relay picks the onward channel from this byte, while the link's own channel covers only
    // the way to the relay.
    w.U8(static_cast<uint8_t>(channel));
    w.Bytes(data);
    link_.Send(0, w.data(), channel);
}

void RelayTransport::DisconnectPeer(PeerId peer) {
    if (state_ != State::Ready) return;
    ByteWriter w;
    if (server_) {
        w.U8(kKick);
        w.VarU64(peer);
        link_.Send(0, w.data(), Channel::Calls);
    } else {
        // A client has only its host to leave, so it drops the whole relay link and ignores the
        // peer id.
        link_.DisconnectPeer(0);
    }
}

void RelayTransport::PollRequest(uint32_t waitMs) {
    std::vector<TransportEvent> got;
    // Needs its own list: Poll empties pending_ into its output, so passing pending_ itself would
    // append to the list being walked. Older events come back first, which keeps their order.
    Poll(got, waitMs);
    for (auto& e : got) pending_.push_back(std::move(e));
}

void RelayTransport::Poll(std::vector<TransportEvent>& out, uint32_t waitMs) {
    if (state_ == State::Failed && onReady_) Finish(false, "the relay address does not resolve");
    if (!pending_.empty()) {
        // Handed over before the link is checked, so kept events still arrive after it has closed.
        for (auto& e : pending_) out.push_back(std::move(e));
        pending_.clear();
    }
    if (!link_.IsOpen()) return;
    linkEvents_.clear();
    link_.Poll(linkEvents_, waitMs);
    for (auto& e : linkEvents_) {
        switch (e.kind) {
            case TransportEvent::Kind::Connected: {
                ByteWriter w;
                if (server_) {
                    w.U8(kAllocate);
                    w.U8(static_cast<uint8_t>(maxConnections_));
                    w.Text8(connectionType_);
                } else {
                    w.U8(kJoin);
                    w.Text8(code_);
                }
                link_.Send(0, w.data(), Channel::Calls);
                state_ = State::Waiting;
                break;
            }
            case TransportEvent::Kind::Disconnected:
                // Covers both a link that never came up and one lost before the answer.
                if (state_ != State::Ready) {
                    Finish(false, "the relay could not be reached");
                } else {
                    state_ = State::Closed;
                    // A host gets one Closed for the whole transport, with no Disconnected per
                    // client; a client sees its server, peer 0, leave.
                    out.push_back({server_ ? TransportEvent::Kind::Closed : TransportEvent::Kind::Disconnected, 0, {}});
                }
                return;
            case TransportEvent::Kind::Received: OnRelayMessage(e.data, out); break;
            case TransportEvent::Kind::Closed: break;
        }
        // A refused request closes the link in Finish, and the events left in this batch are then
        // dropped.
        if (!link_.IsOpen()) return;
    }
}

void RelayTransport::OnRelayMessage(const std::vector<uint8_t>& data, std::vector<TransportEvent>& out) {
    ByteReader r(data);
    uint8_t code = r.U8();
    if (state_ == State::Waiting) {
        if (server_ && code == kAllocated) {
            uint8_t status = r.U8();
            uint64_t id = r.VarU64();
            std::string joinCode = r.Text8(kMaxCodeLength);
            // An answer that cannot be read in full counts as kBadRequest, whatever its status
            // byte says.
            if (!r.ok() || status != kOk)
                return Finish(false, StatusText(r.ok() ? status : static_cast<uint8_t>(kBadRequest)));
            // Stored before Finish so that the callback can already read allocationId() and
            // joinCode().
            allocationId_ = id;
            code_ = joinCode;
            Finish(true, code_);
        } else if (!server_ && code == kJoined) {
            uint8_t status = r.U8();
            if (!r.ok() || status != kOk)
                return Finish(false, StatusText(r.ok() ? status : static_cast<uint8_t>(kBadRequest)));
            Finish(true, "");
            // Only a client gets this event with the answer; a host gets a Connected for each
            // kClientJoined.
            out.push_back({TransportEvent::Kind::Connected, 0, {}});
        }
        return;
    }
    if (state_ != State::Ready) return;
    if (server_) {
        if (code == kClientJoined || code == kClientLeft) {
            // The slot serves as the peer id: the client in slot 3 is peer 3 in Send and
            // DisconnectPeer too.
            PeerId slot = static_cast<PeerId>(r.VarU64());
            if (!r.ok()) return;
            out.push_back({code == kClientJoined ? TransportEvent::Kind::Connected : TransportEvent::Kind::Disconnected,
                           slot,
                           {}});
        } else if (code == kFromClient) {
            PeerId slot = static_cast<PeerId>(r.VarU64());
            // Steps over the channel byte, which events do not carry, so that Rest() starts at the
            // payload.
            r.U8();
            if (!r.ok()) return;
            auto rest = r.Rest();
            out.push_back({TransportEvent::Kind::Received, slot, {rest.begin(), rest.end()}});
        }
    } else if (code == kFromHost) {
        r.U8();
        if (!r.ok()) return;
        auto rest = r.Rest();
        out.push_back({TransportEvent::Kind::Received, 0, {rest.begin(), rest.end()}});
    }
}

}  // namespace engine::net
