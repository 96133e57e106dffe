/*
 * Passes ownership changes, despawning and destruction on to the bound layer; with no layer bound
 * those calls do nothing and IsOwner is false.
 */
#include "network/layer/NetworkObject.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "network/layer/NetworkLayer.h"

namespace griya::net {

bool NetworkObject::IsOwner() const { return layer_ && layer_->LocalClientId() == OwnerClientId; }

void NetworkObject::ChangeOwnership(ClientId owner) {
    if (layer_) layer_->ChangeOwnership(*this, owner);
}

void NetworkObject::Despawn() {
    if (layer_) layer_->Despawn(*this);
}

void NetworkObject::OnDestroy() {
    if (layer_) layer_->Forget(*this);
}

// Each call searches the children afresh and numbers what it finds from 0, so a behaviour added
// later has no index until the next Bind.
void NetworkObject::Bind(NetworkLayer* layer) {
    layer_ = layer;
    behaviours_ = gameObject().GetComponentsInChildren<NetworkBehaviour>(true);
    for (uint32_t i = 0; i < behaviours_.size(); ++i) {
        behaviours_[i]->object_ = this;
        behaviours_[i]->index_ = i;
    }
}

}  // namespace griya::net

using griya::net::NetworkObject;
GRIYA_COMPONENT(NetworkObject);
