// A host frame of a co-op room with six players on localhost.
//   BM_HostFrame_SixPlayers  the host's layer step for one tick in which each of six clients
//                            moved its player: six poses received, checked, applied and passed
//                            on to the five others, and the host's own pose sent
//   BM_EnetEcho_SixPlayers   the reference: the same bytes through plain ENet, each of six
//                            messages received and sent on to the five other peers
// The clients' own work (moving, sending, draining) is outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Transform.h"
#include "engine/net/EnetHost.h"
#include "network/layer/NetworkLayer.h"
#include "network/layer/NetworkObject.h"
#include "network/rpc/AdvancedNetworkBehaviour.h"
#include "network/rpc/ClientNetworkTransform.h"

namespace {

constexpr int kClients = 5;  // beside the host: six players
constexpr float kTick = 1.0f / griya::net::NetworkLayer::kTickRate;

griya::net::NetworkLayer* MakePeer(const std::string& name) {
    auto* go = engine::NewGameObject(name);
    auto& layer = go->AddComponent<griya::net::NetworkLayer>();
    layer.PlayerPrefab = "Player";
    layer.Instantiate = [name](const std::string& key, engine::Vec3 p, engine::Quat q) {
        auto* o = engine::NewGameObject(name + ":" + key);
        o->transform().SetPositionAndRotation(p, q);
        o->AddComponent<griya::net::NetworkObject>();
        o->AddComponent<AdvancedNetworkBehaviour>();
        o->AddComponent<ClientNetworkTransform>();
        return o;
    };
    return &layer;
}

void BM_HostFrame_SixPlayers(benchmark::State& state) {
    engine::Log::SetMuted(true);
    engine::Runtime runtime;
    auto* host = MakePeer("Host");
    host->StartHost("127.0.0.1", 0);
    std::vector<griya::net::NetworkLayer*> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(MakePeer("Client" + std::to_string(i)));
        clients.back()->StartClient("127.0.0.1", host->Port());
    }
    auto ready = [&] {
        for (auto* c : clients)
            for (auto id : host->ConnectedClientsIds())
                if (!c->PlayerObject(id)) return false;
        return host->ConnectedClientsIds().size() == kClients + 1;
    };
    for (int i = 0; i < 100000 && !ready(); ++i) {
        host->Step(0, 1);
        for (auto* c : clients) c->Step(0);
    }
    if (!ready()) {
        state.SkipWithError("the clients did not connect");
        return;
    }
    float x = 0;
    for (auto _ : state) {
        state.PauseTiming();
        x += 0.1f;
        host->LocalPlayerObject()->transform().SetPosition({x, 0, 0});
        for (auto* c : clients) {
            c->LocalPlayerObject()->transform().SetPosition({x, 0, 1});
            c->Step(kTick);
        }
        state.ResumeTiming();
        host->Step(kTick);
        state.PauseTiming();
        for (auto* c : clients) c->Step(0);
        state.ResumeTiming();
    }
    state.counters["players"] = kClients + 1;
    for (auto* c : clients) c->Shutdown();
    host->Shutdown();
}
BENCHMARK(BM_HostFrame_SixPlayers)->Unit(benchmark::kMicrosecond);

void BM_EnetEcho_SixPlayers(benchmark::State& state) {
    engine::net::EnetHost server;
    server.Listen("127.0.0.1", 0, kClients);
    std::vector<std::unique_ptr<engine::net::EnetHost>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<engine::net::EnetHost>());
        clients.back()->Connect("127.0.0.1", server.Port());
    }
    std::vector<engine::net::TransportEvent> events;
    std::vector<engine::net::PeerId> peers;
    int connected = 0;
    for (int i = 0; i < 100000 && (connected < kClients || static_cast<int>(peers.size()) < kClients); ++i) {
        events.clear();
        server.Poll(events, 1);
        for (auto& e : events)
            if (e.kind == engine::net::TransportEvent::Kind::Connected) peers.push_back(e.peer);
        for (auto& c : clients) {
            events.clear();
            c->Poll(events, 0);
            for (auto& e : events) connected += e.kind == engine::net::TransportEvent::Kind::Connected;
        }
    }
    if (static_cast<int>(peers.size()) < kClients) {
        state.SkipWithError("the clients did not connect");
        return;
    }
    // A pose message of the layer: kind, object, behaviour, ten floats, teleport flag.
    std::vector<uint8_t> pose(1 + 1 + 1 + 40 + 1, 7);
    std::vector<uint8_t> own(pose);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& c : clients) {
            c->Send(0, pose, engine::net::Channel::State);
            c->Flush();
        }
        state.ResumeTiming();
        events.clear();
        server.Poll(events, 0);
        for (auto& e : events) {
            if (e.kind != engine::net::TransportEvent::Kind::Received) continue;
            for (auto p : peers)
                if (p != e.peer) server.Send(p, e.data, engine::net::Channel::State);
        }
        for (auto p : peers) server.Send(p, own, engine::net::Channel::State);
        server.Flush();
        state.PauseTiming();
        for (auto& c : clients) {
            events.clear();
            c->Poll(events, 0);
        }
        state.ResumeTiming();
    }
    state.counters["players"] = kClients + 1;
}
BENCHMARK(BM_EnetEcho_SixPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
