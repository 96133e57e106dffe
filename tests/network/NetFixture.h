#pragma once
// Three peers in one process: a host and two clients, each a multiplayer layer on its own
// object, meeting on localhost at a port the system picks. Every peer builds its own copy of
// a spawned object: a NetworkObject with a Probe (keyed calls, recorded) and an
// owner-published transform. Pump steps frames until a condition holds, yielding a moment
// each frame so packets (and a relay in another process) get through.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "network/layer/NetworkLayer.h"
#include "network/layer/NetworkObject.h"
#include "network/rpc/AdvancedNetworkBehaviour.h"
#include "network/rpc/ClientNetworkTransform.h"
#include "tests/support/Harness.h"

namespace griya::test {

class Probe : public AdvancedNetworkBehaviour {
public:
    std::vector<std::pair<std::string, RPCValue>> got;
};

inline bool SameValue(const RPCValue& a, const RPCValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return (std::isnan(*fa) && std::isnan(fb)) || std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

class NetFixture {
public:
    static constexpr const char* kPlayer = "TestPlayer";

    NetFixture() {
        host = MakePeer("Host");
        c1 = MakePeer("Client1");
        c2 = MakePeer("Client2");
    }

    net::NetworkLayer* MakePeer(const std::string& name) {
        auto* go = engine::NewGameObject(name);
        auto& layer = go->AddComponent<net::NetworkLayer>();
        layer.PlayerPrefab = kPlayer;
        layer.Instantiate = [name](const std::string& key, engine::Vec3 p, engine::Quat q) {
            auto* o = engine::NewGameObject(name + ":" + key);
            o->transform().SetPositionAndRotation(p, q);
            o->AddComponent<net::NetworkObject>();
            auto& probe = o->AddComponent<Probe>();
            Probe* raw = &probe;
            probe.OnRPCCallback.Add(raw, [raw](const std::string& k, const RPCValue& v) {
                raw->got.push_back({k, v});
            });
            o->AddComponent<ClientNetworkTransform>();
            return o;
        };
        return &layer;
    }

    bool Pump(const std::function<bool()>& condition, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            h.Step(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return condition();
    }
    // Steps a few frames more so anything wrongly sent would have arrived.
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            h.Step(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // Host and both clients in a plain room on localhost.
    void StartLocal() {
        ASSERT_EQ(host->StartHost("127.0.0.1", 0), net::StartResult::Started);
        ASSERT_NE(host->Port(), 0);
        ASSERT_EQ(c1->StartClient("127.0.0.1", host->Port()), net::StartResult::Started);
        ASSERT_TRUE(Pump([&] { return c1->IsConnectedClient(); }));
        ASSERT_EQ(c2->StartClient("127.0.0.1", host->Port()), net::StartResult::Started);
        ASSERT_TRUE(AllSeeThreePlayers());
    }

    bool AllSeeThreePlayers() {
        return Pump([&] {
            for (auto* l : {host, c1, c2})
                for (net::ClientId id : {0, 1, 2})
                    if (!l->PlayerObject(id)) return false;
            return true;
        });
    }

    // A peer's copy of client `owner`'s player.
    static Probe* PlayerProbe(net::NetworkLayer* peer, net::ClientId owner) {
        auto* o = peer->PlayerObject(owner);
        return o ? o->GetComponent<Probe>() : nullptr;
    }

    Harness h;
    net::NetworkLayer* host = nullptr;
    net::NetworkLayer* c1 = nullptr;
    net::NetworkLayer* c2 = nullptr;
};

}  // namespace griya::test
