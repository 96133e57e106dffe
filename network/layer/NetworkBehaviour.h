#pragma once
// A behaviour of a networked object (NetworkObject.h): it knows the object's owner and the
// layer it runs in, and sends and receives the object's calls and per-tick state through the
// layer. A derived class says where each of its calls goes (RuleFor) and checks a payload
// before the host passes it on (WellFormed); the host refuses anything else.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/base/Component.h"
#include "engine/net/Bytes.h"

namespace griya::net {

using ClientId = uint64_t;
class NetworkLayer;
class NetworkObject;

// Who a call reaches. Every family may be sent only by the object's owner.
enum class RpcTarget {
    Server,    // the server only (on the host, a call made there runs there)
    NotOwner,  // every peer but the object's owner
    NotMe,     // every peer but the sender
};

class NetworkBehaviour : public engine::Behaviour {
public:
    NetworkObject* networkObject() const { return object_; }
    NetworkLayer* layer() const;
    bool IsSpawned() const;
    ClientId OwnerClientId() const;
    bool IsOwner() const;
    bool IsServer() const;
    bool IsHost() const;
    bool IsClient() const;
    uint64_t NetworkObjectId() const;

    virtual void OnNetworkSpawn() {}
    virtual void OnNetworkDespawn() {}

    // Calls: where a call id goes (none: not a call of this behaviour), whether a payload reads
    // whole and within bounds, and the call's effect where it is raised.
    virtual std::optional<RpcTarget> RuleFor(uint32_t) const { return std::nullopt; }
    virtual bool WellFormed(uint32_t, std::span<const uint8_t>) const { return false; }
    virtual void InvokeRpc(uint32_t, ClientId, std::span<const uint8_t>) {}

    // Per-tick state: who publishes it (the owner unless the server is authoritative), the
    // state to send at a tick (false: nothing changed), and the state received.
    virtual bool SyncsState() const { return false; }
    virtual bool OwnerPublishes() const { return true; }
    virtual bool WriteState(engine::net::ByteWriter&) { return false; }
    virtual bool ApplyState(engine::net::ByteReader&) { return false; }

protected:
    // Hands a call to the layer for the peers of its rule; the sender's own copy is not raised.
    void SendRpc(uint32_t rpcId, RpcTarget target, std::span<const uint8_t> payload);
    // Sends this behaviour's state now instead of at the next tick (a teleport).
    void SendStateNow();

private:
    friend class NetworkObject;
    friend class NetworkLayer;
    NetworkObject* object_ = nullptr;
    uint32_t index_ = 0;  // among its object's networked behaviours
};

}  // namespace griya::net
