/*
 * Turns keyed sends into encoded calls and received calls back into events. On the way out, family
 * and kind choose the call id; on the way in, the id alone gives both back, and its kind decides
 * how the payload is read. RuleFor and WellFormed judge a call without raising it, and InvokeRpc
 * raises it.
 */
#include "network/rpc/AdvancedNetworkBehaviour.h"

#include "engine/base/Log.h"
#include "network/layer/NetworkLayer.h"
#include "network/layer/NetworkObject.h"
#include "network/rpc/RpcWire.h"

using griya::net::RpcTarget;
namespace rpc = griya::net::rpc;

namespace {

// Me stands for the peers other than the sender, not for the sender itself. Server leaves the
// switch and takes the final return.
RpcTarget TargetOf(RPCFamily family) {
    switch (family) {
        case RPCFamily::Other: return RpcTarget::NotOwner;
        case RPCFamily::Me: return RpcTarget::NotMe;
        case RPCFamily::Server: break;
    }
    return RpcTarget::Server;
}

}  // namespace

void AdvancedNetworkBehaviour::SendText(RPCFamily family, const std::string& key, const std::optional<std::string>& v) {
    // An absent text keeps the Text kind but carries no value, which Encode marks with a 0 byte;
    // an empty string is sent as present.
    if (v) Send(family, key, RPCKind::Text, *v);
    else Send(family, key, RPCKind::Text, std::monostate{});
}

void AdvancedNetworkBehaviour::Send(RPCFamily family, const std::string& key, RPCKind kind, const RPCValue& value) {
    auto* l = layer();
    if (!l || !l->IsConnectedClient()) return;
    if (family == RPCFamily::Server && OwnerClientId() != l->LocalClientId()) {
        engine::Log::Error(kOwnerOnlyError);
        return;
    }
    std::vector<uint8_t> payload;
    if (!rpc::Encode(key, kind, value, payload)) {
        // The key is cut for the log because it may itself be the part that is too long.
        engine::Log::Error("Call \"" + key.substr(0, rpc::kMaxKeyLength) + "\" not sent: its key or text is too long");
        return;
    }
    SendRpc(rpc::CallId(family, kind), TargetOf(family), payload);
}

std::optional<RpcTarget> AdvancedNetworkBehaviour::RuleFor(uint32_t callId) const {
    auto k = rpc::KindOfCall(callId);
    if (!k) return std::nullopt;
    return TargetOf(k->family);
}

bool AdvancedNetworkBehaviour::WellFormed(uint32_t callId, std::span<const uint8_t> payload) const {
    auto k = rpc::KindOfCall(callId);
    return k && rpc::Decode(k->kind, payload).has_value();
}

void AdvancedNetworkBehaviour::InvokeRpc(uint32_t callId, griya::net::ClientId, std::span<const uint8_t> payload) {
    auto* l = layer();
    if (!l || !l->IsListening()) return;
    auto k = rpc::KindOfCall(callId);
    if (!k) return;
    // A Server call that reaches a peer which is not the server is dropped without an event.
    if (k->family == RPCFamily::Server && !l->IsServer()) return;
    auto d = rpc::Decode(k->kind, payload);
    if (!d) return;
    OnRPCCallback.Invoke(d->key.value_or(std::string()), d->value);
}
