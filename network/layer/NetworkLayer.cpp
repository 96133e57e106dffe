/*
 * Runs one session as host or client over a transport. Step polls it, hands each event to the
 * server or client side, ticks the published state and flushes. The host gives out client and
 * object ids, checks what clients send, applies it and relays it; a client mirrors what the host
 * tells it. Register and Unregister are the way in and out of objects_, the table both sides look
 * objects up in. Calls and states name a behaviour by its index, so an object needs the same
 * behaviours in the same order on every peer.
 */
#include "network/layer/NetworkLayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/net/DirectTransport.h"
#include "network/layer/NetworkObject.h"

namespace griya::net {

using engine::net::ByteReader;
using engine::net::ByteWriter;
using engine::net::Channel;
using engine::net::TransportEvent;

namespace {

// These values travel as the first byte of each message, so all peers must agree on them.
enum Message : uint8_t {
    kWelcome = 1,  // host -> client: its client id
    kSpawn = 2,    // host -> clients: id, owner, player flag, prefab key, position, rotation
    kDespawn = 3,  // host -> clients: id
    kOwner = 4,    // host -> clients: id, owner
    kRpc = 5,      // both ways: id, behaviour index, call id, payload
    kState = 6,    // both ways: id, behaviour index, state
};

void WriteVec(ByteWriter& w, engine::Vec3 v) {
    w.F32(v.x);
    w.F32(v.y);
    w.F32(v.z);
}

void WriteQuat(ByteWriter& w, engine::Quat q) {
    w.F32(q.x);
    w.F32(q.y);
    w.F32(q.z);
    w.F32(q.w);
}

engine::Vec3 ReadVec(ByteReader& r) {
    float x = r.F32(), y = r.F32(), z = r.F32();
    return {x, y, z};
}

engine::Quat ReadQuat(ByteReader& r) {
    // Separate declarations fix the reading order; reads placed directly in the constructor's
    // arguments could run in any order. The wire has w last, while the constructor takes it first.
    float x = r.F32(), y = r.F32(), z = r.F32(), w = r.F32();
    return engine::Quat(w, x, y, z);
}

}  // namespace

StartResult NetworkLayer::StartHost(const std::string& bindAddress, uint16_t port) {
    if (IsListening()) return StartResult::AlreadyRunning;
    auto t = engine::net::DirectTransport::Listen(bindAddress, port, kMaxClients);
    if (!t) return StartResult::CannotListen;
    // Asked before t is moved into Begin, which leaves t empty.
    uint16_t bound = t->Port();
    StartResult r = Begin(std::move(t), true);
    port_ = bound;
    return r;
}

StartResult NetworkLayer::StartHost(std::unique_ptr<engine::net::Transport> transport) {
    if (IsListening()) return StartResult::AlreadyRunning;
    // A transport of the wrong role is refused, since Begin takes the role from its flag and does
    // not ask the transport.
    if (!transport || !transport->IsServer()) return StartResult::CannotListen;
    return Begin(std::move(transport), true);
}

StartResult NetworkLayer::StartClient(const std::string& address, uint16_t port) {
    if (IsListening()) return StartResult::AlreadyRunning;
    auto t = engine::net::DirectTransport::Connect(address, port);
    if (!t) return StartResult::CannotConnect;
    return Begin(std::move(t), false);
}

StartResult NetworkLayer::StartClient(std::unique_ptr<engine::net::Transport> transport) {
    if (IsListening()) return StartResult::AlreadyRunning;
    if (!transport || transport->IsServer()) return StartResult::CannotConnect;
    return Begin(std::move(transport), false);
}

// Resets the session's counters and, on a host, enters the host itself as client 0; remote clients
// are numbered from 1. A client has no id yet and gets one with the welcome.
StartResult NetworkLayer::Begin(std::unique_ptr<engine::net::Transport> transport, bool server) {
    transport_ = std::move(transport);
    server_ = server;
    welcomed_ = false;
    localId_ = 0;
    nextClient_ = 1;
    tickClock_ = 0;
    clientIds_.clear();
    if (server_) {
        clientIds_.push_back(0);
        OnServerStarted.Invoke();
        if (!PlayerPrefab.empty()) {
            engine::Vec3 p{0, 0, 0};
            engine::Quat q{1, 0, 0, 0};
            if (PlacePlayer) PlacePlayer(0, p, q);
            // No client has been greeted yet, so the player flag can follow the spawn; later
            // joiners read it from SpawnMessage. players_ is set by hand because Register saw the
            // flag as the prefab had it.
            if (auto* o = Spawn(PlayerPrefab, 0, p, q)) {
                o->IsPlayerObject = true;
                players_[0] = o->NetworkObjectId;
            }
        }
        OnClientConnectedCallback.Invoke(0);
    }
    return StartResult::Started;
}

void NetworkLayer::Shutdown() {
    if (!IsListening()) return;
    Stop(false);
}

// Tears the session down and then tells the listeners. A host reports OnServerStopped; a client
// reports a disconnect only when the connection was lost, so its own Shutdown raises neither.
void NetworkLayer::Stop(bool lost, bool notify) {
    // Behaviours get OnNetworkDespawn during the teardown and may call Shutdown themselves; the
    // flag ends such a nested call here.
    if (stopping_) return;
    stopping_ = true;
    // Taken before the teardown, which clears welcomed_, because the listeners at the end need the
    // earlier values.
    bool wasServer = server_;
    ClientId me = localId_;
    bool wasWelcomed = welcomed_;
    // The transport goes first, so whatever the despawn notifications below try to send finds none
    // and is dropped.
    if (transport_) transport_->Shutdown();
    transport_.reset();
    // The ids are copied because Unregister erases from objects_, which must not happen inside a
    // loop over it.
    std::vector<uint64_t> ids;
    for (auto& [id, o] : objects_) ids.push_back(id);
    for (auto id : ids) Unregister(id, true);
    clientIds_.clear();
    peerClients_.clear();
    clientPeers_.clear();
    players_.clear();
    welcomed_ = false;
    port_ = 0;
    // Lowered before the listeners run, so a session that one of them starts can be stopped again.
    stopping_ = false;
    if (!notify) return;
    if (wasServer) OnServerStopped.Invoke(true);
    else if (lost) OnClientDisconnectCallback.Invoke(wasWelcomed ? me : 0);
}

void NetworkLayer::OnDestroy() {
    // The scene is going: its listeners are going with it.
    if (IsListening()) Stop(false, false);
}

void NetworkLayer::Update() { Step(engine::Time::unscaledDeltaTime); }

void NetworkLayer::Step(float dt, uint32_t waitMs) {
    if (!transport_) return;
    events_.clear();
    transport_->Poll(events_, waitMs);
    // The batch is moved to a local so that a handler that reaches Step again cannot change the
    // list being walked. The clear that follows puts the moved-from vector into a known state.
    auto events = std::move(events_);
    events_.clear();
    for (auto& e : events) {
        // A handler may have stopped the session, and the remaining events belong to the transport
        // that is gone.
        if (!transport_) break;
        switch (e.kind) {
            case TransportEvent::Kind::Connected:
                if (server_) OnPeerConnected(e.peer);
                break;
            case TransportEvent::Kind::Disconnected:
                // A client's only peer is the host, so losing it ends the session.
                if (server_) OnPeerDisconnected(e.peer);
                else Stop(true);
                break;
            case TransportEvent::Kind::Received: Receive(e.peer, e.data); break;
            case TransportEvent::Kind::Closed: Stop(true); break;
        }
    }
    if (!transport_) return;
    tickClock_ += dt;
    const float interval = 1.0f / kTickRate;
    if (tickClock_ >= interval) {
        // One tick runs per Step at most, and the carried time is capped at one interval. After
        // 3.5 intervals the carry falls from 2.5 to 1, so the next Step ticks again but no long
        // backlog is worked off.
        tickClock_ = std::min(tickClock_ - interval, interval);
        Tick();
    }
    if (transport_) transport_->Flush();
}

// Walks objects_ directly, so a WriteState must not despawn its object: that would erase the entry
// the loop stands on.
void NetworkLayer::Tick() {
    for (auto& [id, ref] : objects_) {
        NetworkObject* o = ref.get();
        if (!o) continue;
        for (auto* b : o->behaviours()) {
            if (!b->SyncsState()) continue;
            // Exactly one side publishes: the owner's peer, or the host when the behaviour leaves
            // its state to the server.
            bool publisher = b->OwnerPublishes() ? o->OwnerClientId == localId_ : server_;
            if (publisher) SendState(*b);
        }
    }
}

// --- server side ---------------------------------------------------------------------------

void NetworkLayer::OnPeerConnected(PeerId peer) {
    // clientIds_ also holds the host's 0, hence the minus one: a host with three clients has size
    // 4 and counts 3.
    if (static_cast<int>(clientIds_.size()) - 1 >= kMaxClients) {
        // The refused peer gets no client id, so its later disconnect finds no entry and is
        // ignored.
        transport_->DisconnectPeer(peer);
        return;
    }
    ClientId id = nextClient_++;
    peerClients_[peer] = id;
    clientPeers_[id] = peer;
    clientIds_.push_back(id);
    // The welcome is sent ahead of the spawns so that the client can learn its own id before it
    // handles objects it may own.
    ByteWriter w;
    w.U8(kWelcome);
    w.VarU64(id);
    SendTo(id, w.data(), Channel::Calls);
    // Runs before the new player is spawned. That spawn goes to all clients, this one included, so
    // a later replay would send the player twice.
    for (auto& [oid, ref] : objects_)
        if (ref) SendTo(id, SpawnMessage(*ref), Channel::Calls);
    if (!PlayerPrefab.empty()) {
        engine::Vec3 p{0, 0, 0};
        engine::Quat q{1, 0, 0, 0};
        if (PlacePlayer) PlacePlayer(id, p, q);
        // Marked a player before its spawn goes out, so every peer files it as one.
        engine::GameObject* go = Instantiate ? Instantiate(PlayerPrefab, p, q) : nullptr;
        if (!Instantiate) {
            auto prefab = engine::content::PrefabLibrary::Shared().Get(PlayerPrefab);
            go = engine::content::Instantiate(prefab, p, q);
        }
        auto* o = go ? go->GetComponent<NetworkObject>() : nullptr;
        if (o) {
            // The key has to be on the object before Spawn, because the spawn message tells
            // clients which prefab to create.
            o->PrefabKey = PlayerPrefab;
            o->IsPlayerObject = true;
            Spawn(*o, id);
        } else {
            engine::Log::Error("Player prefab " + PlayerPrefab + " has no NetworkObject");
        }
    }
    // Raised last, so a listener can already find the new player through PlayerObject.
    OnClientConnectedCallback.Invoke(id);
}

void NetworkLayer::OnPeerDisconnected(PeerId peer) {
    auto it = peerClients_.find(peer);
    if (it == peerClients_.end()) return;
    ClientId id = it->second;
    // The mappings go before the despawns below, so those messages are not addressed to the peer
    // that left.
    peerClients_.erase(it);
    clientPeers_.erase(id);
    std::erase(clientIds_, id);
    // Ids are collected first because Despawn erases from objects_. Each is looked up again below,
    // since despawning one object may have taken another with it.
    std::vector<uint64_t> owned;
    for (auto& [oid, ref] : objects_)
        if (ref && ref->OwnerClientId == id) owned.push_back(oid);
    for (auto oid : owned)
        if (auto* o = Find(oid)) Despawn(*o);
    OnClientDisconnectCallback.Invoke(id);
}

// Counts and logs a refused message. It returns nothing, so a void caller can refuse and leave in
// one statement.
void NetworkLayer::Drop(ClientId sender, const std::string& why) {
    ++dropped_;
    engine::Log::Warning("Dropped a message from client " + std::to_string(sender) + ": " + why);
}

void NetworkLayer::ServerReceive(PeerId peer, const std::vector<uint8_t>& data) {
    auto from = peerClients_.find(peer);
    // A peer without a client id was turned away or has already left, so there is no client to
    // blame and the message is not counted.
    if (from == peerClients_.end()) return;
    ClientId sender = from->second;
    ByteReader r(data);
    uint8_t kind = r.U8();
    if (kind != kRpc && kind != kState) return Drop(sender, "not a message a client may send");
    uint64_t oid = r.VarU64();
    uint64_t index = r.VarU64();
    uint32_t rpcId = kind == kRpc ? r.U32() : 0;
    // One check covers all the header reads above; neither the object id nor the index is used
    // before it.
    if (!r.ok()) return Drop(sender, "malformed message");
    NetworkObject* o = Find(oid);
    if (!o || index >= o->behaviours().size()) return Drop(sender, "no such object " + std::to_string(oid));
    NetworkBehaviour* b = o->behaviours()[index];
    auto payload = r.Rest();
    ByteWriter out;
    if (kind == kRpc) {
        // The destination comes from the behaviour's own rule and not from the message, which
        // carries no target.
        auto rule = b->RuleFor(rpcId);
        if (!rule) return Drop(sender, "unknown call " + std::to_string(rpcId));
        if (o->OwnerClientId != sender) {
            if (*rule == RpcTarget::Server) {
                // Counted by hand because this refusal logs an error with its own text instead of
                // going through Drop.
                ++dropped_;
                engine::Log::Error("Only the owner can invoke a ServerRpc that requires ownership!");
                return;
            }
            return Drop(sender, "call on object " + std::to_string(oid) + " it does not own");
        }
        if (!b->WellFormed(rpcId, payload)) return Drop(sender, "malformed call " + std::to_string(rpcId));
        std::vector<uint8_t> copy(payload.begin(), payload.end());
        if (*rule != RpcTarget::Server) {
            out.U8(kRpc);
            out.VarU64(oid);
            out.VarU64(index);
            out.U32(rpcId);
            out.Bytes(copy);
            // The sender owns the object, so "not the owner" and "not the sender" agree.
            SendToAllBut(0, sender, out.data(), Channel::Calls);
        }
        // Raised after the relay, so anything the handler sends, such as a despawn of this object,
        // is sent after the call itself.
        b->InvokeRpc(rpcId, sender, copy);
        return;
    }
    // A client's state is taken only for a behaviour that its owner publishes, and only from that
    // owner; server-published state is never accepted from a client.
    if (!b->SyncsState() || !b->OwnerPublishes() || o->OwnerClientId != sender)
        return Drop(sender, "state of object " + std::to_string(oid) + " it does not own");
    std::vector<uint8_t> copy(payload.begin(), payload.end());
    ByteReader state(copy);
    // The state must be accepted and read to its last byte before it is relayed, so an ApplyState
    // that leaves bytes unread stops its own updates from reaching the other clients.
    if (!b->ApplyState(state) || !state.AtEnd()) return Drop(sender, "malformed state");
    out.U8(kState);
    out.VarU64(oid);
    out.VarU64(index);
    out.Bytes(copy);
    SendToAllBut(0, sender, out.data(), Channel::State);
}

// --- client side ---------------------------------------------------------------------------

void NetworkLayer::ClientReceive(const std::vector<uint8_t>& data) {
    // Messages that do not parse or name an unknown object are ignored without a log or a count,
    // unlike on the host.
    ByteReader r(data);
    uint8_t kind = r.U8();
    switch (kind) {
        case kWelcome: {
            ClientId id = r.VarU64();
            // A second welcome is ignored, so the local id cannot change within a session.
            if (!r.ok() || welcomed_) return;
            localId_ = id;
            welcomed_ = true;
            OnClientConnectedCallback.Invoke(id);
            return;
        }
        case kSpawn: {
            uint64_t oid = r.VarU64();
            ClientId owner = r.VarU64();
            bool isPlayer = r.U8() != 0;
            std::string key = r.Text8(kMaxPrefabKey);
            engine::Vec3 p = ReadVec(r);
            engine::Quat q = ReadQuat(r);
            // A spawn for an id already in the table is ignored; otherwise the new object would
            // take over the entry of the old one.
            if (!r.ok() || objects_.count(oid)) return;
            Materialise(oid, owner, key, isPlayer, p, q);
            return;
        }
        case kDespawn: {
            uint64_t oid = r.VarU64();
            if (r.ok()) Unregister(oid, true);
            return;
        }
        case kOwner: {
            uint64_t oid = r.VarU64();
            ClientId owner = r.VarU64();
            // Ownership decides who publishes and who may call, so this field alone moves both to
            // the new owner.
            if (auto* o = r.ok() ? Find(oid) : nullptr) o->OwnerClientId = owner;
            return;
        }
        case kRpc:
        case kState: {
            uint64_t oid = r.VarU64();
            uint64_t index = r.VarU64();
            uint32_t rpcId = kind == kRpc ? r.U32() : 0;
            NetworkObject* o = r.ok() ? Find(oid) : nullptr;
            if (!o || index >= o->behaviours().size()) return;
            NetworkBehaviour* b = o->behaviours()[index];
            std::vector<uint8_t> copy(r.Rest().begin(), r.Rest().end());
            if (kind == kRpc) {
                // The message does not name its sender. Only the owner may make calls, so the
                // object's owner is passed as the sender.
                if (b->RuleFor(rpcId) && b->WellFormed(rpcId, copy)) b->InvokeRpc(rpcId, o->OwnerClientId, copy);
            } else if (b->SyncsState()) {
                ByteReader state(copy);
                b->ApplyState(state);
            }
            return;
        }
        default: return;
    }
}

void NetworkLayer::Receive(PeerId peer, const std::vector<uint8_t>& data) {
    if (server_) ServerReceive(peer, data);
    else ClientReceive(data);
}

// --- objects -------------------------------------------------------------------------------

NetworkObject* NetworkLayer::Find(uint64_t objectId) const {
    auto it = objects_.find(objectId);
    return it == objects_.end() ? nullptr : it->second.get();
}

// players_ stores an object id and not a pointer, so the result is null once that object has left
// the table.
NetworkObject* NetworkLayer::PlayerObject(ClientId client) const {
    auto it = players_.find(client);
    return it == players_.end() ? nullptr : Find(it->second);
}

std::vector<NetworkObject*> NetworkLayer::SpawnedObjects() const {
    std::vector<NetworkObject*> out;
    for (auto& [id, ref] : objects_)
        if (ref) out.push_back(ref.get());
    return out;
}

// The position and rotation are those at the time of sending, so a late joiner gets the object
// where it is now. The field order must match the kSpawn case of ClientReceive.
std::vector<uint8_t> NetworkLayer::SpawnMessage(const NetworkObject& o) const {
    ByteWriter w;
    w.U8(kSpawn);
    w.VarU64(o.NetworkObjectId);
    w.VarU64(o.OwnerClientId);
    w.U8(o.IsPlayerObject ? 1 : 0);
    w.Text8(o.PrefabKey);
    WriteVec(w, o.transform().position());
    WriteQuat(w, o.transform().rotation());
    return std::move(w.data());
}

// Creates the local copy of an object the host has announced, under the host's id. It sends
// nothing, in contrast to Spawn.
NetworkObject* NetworkLayer::Materialise(uint64_t id, ClientId owner, const std::string& key, bool isPlayer,
                                         engine::Vec3 position, engine::Quat rotation) {
    engine::GameObject* go = nullptr;
    // When the Instantiate hook is set it replaces the prefab library altogether; there is no
    // fallback if it returns null.
    if (Instantiate) {
        go = Instantiate(key, position, rotation);
    } else if (engine::content::PrefabLibrary::Shared().Find(key)) {
        go = engine::content::Instantiate(engine::content::PrefabLibrary::Shared().Get(key), position, rotation);
    }
    auto* o = go ? go->GetComponent<NetworkObject>() : nullptr;
    // A prefab without a NetworkObject cannot be tracked, so the instance just made is destroyed
    // again.
    if (!o) {
        engine::Log::Error("Cannot spawn networked object " + key);
        if (go) engine::Destroy(go);
        return nullptr;
    }
    o->PrefabKey = key;
    Register(*o, id, owner, isPlayer);
    return o;
}

// The id, owner, layer and table entry are all set before OnNetworkSpawn runs, so a behaviour can
// use them in that notification.
void NetworkLayer::Register(NetworkObject& o, uint64_t id, ClientId owner, bool isPlayer) {
    o.NetworkObjectId = id;
    o.OwnerClientId = owner;
    o.IsPlayerObject = isPlayer;
    o.Bind(this);
    objects_[id] = engine::Ref<NetworkObject>(&o);
    // One player object is kept per client; a later one for the same owner replaces the entry.
    if (isPlayer) players_[owner] = id;
    for (auto* b : o.behaviours()) b->OnNetworkSpawn();
}

void NetworkLayer::Unregister(uint64_t id, bool destroy) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return;
    NetworkObject* o = it->second.get();
    // Erased before the notifications, so a nested removal of the same object finds no entry and
    // ends there.
    objects_.erase(it);
    for (auto p = players_.begin(); p != players_.end(); ++p)
        if (p->second == id) {
            players_.erase(p);
            break;
        }
    // The object may already be gone; the tables are still cleaned, but there is nobody left to
    // notify.
    if (!o) return;
    for (auto* b : o->behaviours()) b->OnNetworkDespawn();
    // Cleared after OnNetworkDespawn, where behaviours may still want the layer, and before
    // Destroy, so a Forget for this object then returns at once.
    o->layer_ = nullptr;
    if (destroy) engine::Destroy(&o->gameObject());
}

NetworkObject* NetworkLayer::Spawn(const std::string& prefabKey, ClientId owner, engine::Vec3 position,
                                   engine::Quat rotation) {
    if (!IsServer()) return nullptr;
    engine::GameObject* go = nullptr;
    if (Instantiate) {
        go = Instantiate(prefabKey, position, rotation);
    } else if (engine::content::PrefabLibrary::Shared().Find(prefabKey)) {
        go = engine::content::Instantiate(engine::content::PrefabLibrary::Shared().Get(prefabKey), position, rotation);
    }
    auto* o = go ? go->GetComponent<NetworkObject>() : nullptr;
    if (!o) {
        engine::Log::Error("Cannot spawn networked object " + prefabKey);
        if (go) engine::Destroy(go);
        return nullptr;
    }
    o->PrefabKey = prefabKey;
    // The second Spawn can still refuse, for instance when the key is longer than kMaxPrefabKey,
    // and the caller then gets null.
    return Spawn(*o, owner) ? o : nullptr;
}

bool NetworkLayer::Spawn(NetworkObject& o, ClientId owner) {
    if (!IsServer() || o.IsSpawned()) return false;
    // Clients read the key with this same limit, so a longer one could not be announced to them.
    if (o.PrefabKey.size() > kMaxPrefabKey) return false;
    // Neither Begin nor Stop resets nextObject_, so object ids keep rising from one session to the
    // next.
    Register(o, nextObject_++, owner, o.IsPlayerObject);
    // Built after Register, which sets the id and owner that the message carries. Both skip
    // arguments are 0, the host's id, so every client gets it.
    SendToAllBut(0, 0, SpawnMessage(o), Channel::Calls);
    return true;
}

void NetworkLayer::Despawn(NetworkObject& o) {
    if (!IsServer() || o.layer() != this) return;
    ByteWriter w;
    w.U8(kDespawn);
    w.VarU64(o.NetworkObjectId);
    SendToAllBut(0, 0, w.data(), Channel::Calls);
    // Destroys the object too, so a caller must not go on using o after Despawn.
    Unregister(o.NetworkObjectId, true);
}

// Removes an object without destroying it, which is left to the caller. A host still tells the
// clients; a client only drops its own entry.
void NetworkLayer::Forget(NetworkObject& o) {
    if (o.layer() != this) return;
    if (server_ && transport_) {
        ByteWriter w;
        w.U8(kDespawn);
        w.VarU64(o.NetworkObjectId);
        SendToAllBut(0, 0, w.data(), Channel::Calls);
    }
    Unregister(o.NetworkObjectId, false);
}

void NetworkLayer::ChangeOwnership(NetworkObject& o, ClientId owner) {
    if (!IsServer() || o.layer() != this) return;
    // The host changes its own copy here, and clients follow when kOwner arrives. Publishing needs
    // no further step, since Tick compares this field each time.
    o.OwnerClientId = owner;
    ByteWriter w;
    w.U8(kOwner);
    w.VarU64(o.NetworkObjectId);
    w.VarU64(owner);
    SendToAllBut(0, 0, w.data(), Channel::Calls);
}

// --- sending -------------------------------------------------------------------------------

void NetworkLayer::SendTo(ClientId client, const std::vector<uint8_t>& bytes, Channel channel) {
    if (!transport_) return;
    if (server_) {
        auto it = clientPeers_.find(client);
        if (it != clientPeers_.end()) transport_->Send(it->second, bytes, channel);
    } else if (client == 0) {
        transport_->Send(0, bytes, channel);
    }
}

void NetworkLayer::SendToAllBut(ClientId skip1, ClientId skip2, const std::vector<uint8_t>& bytes, Channel channel) {
    if (!transport_ || !server_) return;
    for (auto& [client, peer] : clientPeers_)
        if (client != skip1 && client != skip2) transport_->Send(peer, bytes, channel);
}

void NetworkLayer::SendRpc(NetworkBehaviour& from, uint32_t rpcId, RpcTarget target, std::span<const uint8_t> payload) {
    NetworkObject* o = from.networkObject();
    if (!IsConnectedClient() || !o || o->layer() != this) return;
    // Checked here as well as on the host, so a call the host would refuse is not sent at all.
    if (o->OwnerClientId != localId_) {
        engine::Log::Warning("A call on object " + std::to_string(o->NetworkObjectId) +
                             " was not sent: only its owner may send it");
        return;
    }
    ByteWriter w;
    w.U8(kRpc);
    w.VarU64(o->NetworkObjectId);
    w.VarU64(from.index_);
    w.U32(rpcId);
    w.Bytes(payload);
    // A client hands every call to the host whatever the target, and the host picks the receivers
    // from RuleFor. The target passed in should therefore match that rule.
    if (!server_) {
        SendTo(0, w.data(), Channel::Calls);
        return;
    }
    // On the host a call meant for the server has already arrived, so it runs at once with the
    // host as its sender.
    if (target == RpcTarget::Server) {
        std::vector<uint8_t> copy(payload.begin(), payload.end());
        from.InvokeRpc(rpcId, localId_, copy);
        return;
    }
    // The host owns the object: every client is neither the owner nor the sender.
    SendToAllBut(0, 0, w.data(), Channel::Calls);
}

void NetworkLayer::SendState(NetworkBehaviour& from) {
    NetworkObject* o = from.networkObject();
    if (!IsConnectedClient() || !o || o->layer() != this || !from.SyncsState()) return;
    // Tick has made this test already, but SendStateNow comes straight here, so it is repeated.
    bool publisher = from.OwnerPublishes() ? o->OwnerClientId == localId_ : server_;
    if (!publisher) return;
    ByteWriter state;
    // Written to its own buffer first, so a behaviour with nothing new costs no message.
    // WriteState may also record what it wrote as sent, so it is called only after the checks
    // above have passed.
    if (!from.WriteState(state)) return;
    ByteWriter w;
    w.U8(kState);
    w.VarU64(o->NetworkObjectId);
    w.VarU64(from.index_);
    w.Bytes(state.data());
    // A host sends to all clients; a client sends to the host alone, which checks the state and
    // relays it to the others.
    if (server_) SendToAllBut(0, 0, w.data(), Channel::State);
    else SendTo(0, w.data(), Channel::State);
}

}  // namespace griya::net

using griya::net::NetworkLayer;
GRIYA_COMPONENT(NetworkLayer);
