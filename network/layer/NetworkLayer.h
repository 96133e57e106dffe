#pragma once
// The multiplayer layer: runs as host (server and client 0) or as client over a transport
// (plain or relay), hands out client ids, spawns a player object for each client and other
// networked objects with an owner, and carries the objects' calls and per-tick state. The
// host is the authority: a client's call or state reaches the other peers only through the
// host, which drops (and logs) what its sender does not own, does not know or cannot read.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/Math.h"
#include "engine/net/Transport.h"
#include "network/layer/NetworkBehaviour.h"

namespace griya::net {

class NetworkObject;

enum class StartResult { Started, AlreadyRunning, CannotListen, CannotConnect };

class NetworkLayer : public engine::Behaviour {
public:
    // State is published this many times a second.
    static constexpr int kTickRate = 30;
    // Clients beside the host: the relay's allocation holds as many.
    static constexpr int kMaxClients = 6;
    static constexpr size_t kMaxPrefabKey = 128;

    // The prefab every client gets as its player object ("": none).
    std::string PlayerPrefab;

    template <class V>
    void Visit(V& v) {
        v("PlayerPrefab", PlayerPrefab);
    }

    // Builds what a spawn names; the default takes the prefab of that key from content.
    std::function<engine::GameObject*(const std::string& key, engine::Vec3, engine::Quat)> Instantiate;
    // Where a new player object stands (default: the origin).
    std::function<void(ClientId, engine::Vec3&, engine::Quat&)> PlacePlayer;

    StartResult StartHost(const std::string& bindAddress, uint16_t port);
    StartResult StartHost(std::unique_ptr<engine::net::Transport> transport);
    StartResult StartClient(const std::string& address, uint16_t port);
    StartResult StartClient(std::unique_ptr<engine::net::Transport> transport);
    // Host: stops the server (clients see their connection end); client: leaves.
    void Shutdown();

    bool IsListening() const { return transport_ != nullptr; }
    bool IsServer() const { return IsListening() && server_; }
    bool IsHost() const { return IsServer(); }
    bool IsClient() const { return IsListening(); }
    bool IsConnectedClient() const { return IsListening() && (server_ || welcomed_); }
    ClientId LocalClientId() const { return localId_; }
    // The port a plain host listens on (0 otherwise).
    uint16_t Port() const { return port_; }
    const std::vector<ClientId>& ConnectedClientsIds() const { return clientIds_; }
    NetworkObject* PlayerObject(ClientId client) const;
    NetworkObject* LocalPlayerObject() const { return PlayerObject(localId_); }
    NetworkObject* Find(uint64_t objectId) const;
    std::vector<NetworkObject*> SpawnedObjects() const;

    // Server only: instantiates the prefab here and on every client, owned by owner.
    NetworkObject* Spawn(const std::string& prefabKey, ClientId owner, engine::Vec3 position, engine::Quat rotation);
    // Server only: spawns an object built here (its prefab key is what clients instantiate).
    bool Spawn(NetworkObject& object, ClientId owner);

    engine::Event<ClientId> OnClientConnectedCallback;
    engine::Event<ClientId> OnClientDisconnectCallback;
    engine::Event<> OnServerStarted;
    engine::Event<bool> OnServerStopped;  // true: it was a host

    // Counts of what the host refused, for the log's readers and tests.
    size_t DroppedCalls() const { return dropped_; }

    void Update() override;
    void OnDestroy() override;

    // Processes what arrived and publishes state when a tick is due (Update runs this with
    // the frame's time; tests and tools may run it by hand).
    void Step(float dt, uint32_t waitMs = 0);

    // Called through NetworkBehaviour / NetworkObject.
    void SendRpc(NetworkBehaviour& from, uint32_t rpcId, RpcTarget target, std::span<const uint8_t> payload);
    void SendState(NetworkBehaviour& from);
    void ChangeOwnership(NetworkObject& object, ClientId owner);
    void Despawn(NetworkObject& object);
    void Forget(NetworkObject& object);

private:
    using PeerId = engine::net::PeerId;
    StartResult Begin(std::unique_ptr<engine::net::Transport> transport, bool server);
    void Receive(PeerId peer, const std::vector<uint8_t>& data);
    void ServerReceive(PeerId peer, const std::vector<uint8_t>& data);
    void ClientReceive(const std::vector<uint8_t>& data);
    void OnPeerConnected(PeerId peer);
    void OnPeerDisconnected(PeerId peer);
    void Stop(bool lost, bool notify = true);
    void SendTo(ClientId client, const std::vector<uint8_t>& bytes, engine::net::Channel channel);
    void SendToAllBut(ClientId skip1, ClientId skip2, const std::vector<uint8_t>& bytes, engine::net::Channel channel);
    std::vector<uint8_t> SpawnMessage(const NetworkObject& object) const;
    NetworkObject* Materialise(uint64_t id, ClientId owner, const std::string& key, bool isPlayer,
                               engine::Vec3 position, engine::Quat rotation);
    void Register(NetworkObject& object, uint64_t id, ClientId owner, bool isPlayer);
    void Unregister(uint64_t id, bool destroy);
    void Drop(ClientId sender, const std::string& why);
    void Tick();

    std::unique_ptr<engine::net::Transport> transport_;
    bool server_ = false;
    bool welcomed_ = false;
    ClientId localId_ = 0;
    uint16_t port_ = 0;
    ClientId nextClient_ = 1;
    uint64_t nextObject_ = 1;
    std::vector<ClientId> clientIds_;
    std::map<PeerId, ClientId> peerClients_;
    std::map<ClientId, PeerId> clientPeers_;
    std::map<uint64_t, engine::Ref<NetworkObject>> objects_;
    std::map<ClientId, uint64_t> players_;
    float tickClock_ = 0;
    size_t dropped_ = 0;
    bool stopping_ = false;
    std::vector<engine::net::TransportEvent> events_;
};

}  // namespace griya::net
