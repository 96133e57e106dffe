#pragma once
// A networked object: an id the host hands out, the client that owns it, and the networked
// behaviours on it (found when it is spawned). It exists on every peer from its spawn to its
// despawn; the prefab key names what each peer instantiates for it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "network/layer/NetworkBehaviour.h"

namespace griya::net {

class NetworkObject : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}

    uint64_t NetworkObjectId = 0;
    ClientId OwnerClientId = 0;
    std::string PrefabKey;
    bool IsPlayerObject = false;

    NetworkLayer* layer() const { return layer_; }
    bool IsSpawned() const { return layer_ != nullptr; }
    bool IsOwner() const;
    const std::vector<NetworkBehaviour*>& behaviours() const { return behaviours_; }

    // Server only: gives the object to another client.
    void ChangeOwnership(ClientId owner);
    // Server only: removes it from every peer and destroys it.
    void Despawn();

    void OnDestroy() override;

private:
    friend class NetworkLayer;
    void Bind(NetworkLayer* layer);
    NetworkLayer* layer_ = nullptr;
    std::vector<NetworkBehaviour*> behaviours_;
};

}  // namespace griya::net
