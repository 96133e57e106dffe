/*
 * Answers a behaviour's questions about its network state by asking its NetworkObject, and through
 * that the layer. Without an object or a layer the queries give false, null or 0, and sends are
 * dropped silently.
 */
#include "network/layer/NetworkBehaviour.h"

#include "network/layer/NetworkLayer.h"
#include "network/layer/NetworkObject.h"

namespace griya::net {

NetworkLayer* NetworkBehaviour::layer() const { return object_ ? object_->layer() : nullptr; }
bool NetworkBehaviour::IsSpawned() const { return object_ && object_->IsSpawned(); }
// The 0 given without an object is also the host's client id, so check IsSpawned before comparing
// owners.
ClientId NetworkBehaviour::OwnerClientId() const { return object_ ? object_->OwnerClientId : 0; }
bool NetworkBehaviour::IsOwner() const { return object_ && object_->IsOwner(); }
bool NetworkBehaviour::IsServer() const { return layer() && layer()->IsServer(); }
bool NetworkBehaviour::IsHost() const { return layer() && layer()->IsHost(); }
bool NetworkBehaviour::IsClient() const { return layer() && layer()->IsClient(); }
uint64_t NetworkBehaviour::NetworkObjectId() const { return object_ ? object_->NetworkObjectId : 0; }

void NetworkBehaviour::SendRpc(uint32_t rpcId, RpcTarget target, std::span<const uint8_t> payload) {
    if (auto* l = layer()) l->SendRpc(*this, rpcId, target, payload);
}

void NetworkBehaviour::SendStateNow() {
    if (auto* l = layer()) l->SendState(*this);
}

}  // namespace griya::net
