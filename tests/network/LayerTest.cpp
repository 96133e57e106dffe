// The multiplayer layer on localhost: client ids, player objects with their owners, spawning
// with ownership and despawning, the connection events, and the owner's transform.
#include <gtest/gtest.h>

#include "engine/base/Transform.h"
#include "tests/network/NetFixture.h"

namespace griya::test {
namespace {

// The callbacks are added before StartLocal because the host reports its own id 0 while starting;
// added later, they would miss it.
TEST(Layer, ClientsGetIdsAndEveryPeerEveryPlayer) {
    NetFixture f;
    std::vector<net::ClientId> hostSaw, c1Saw;
    f.host->OnClientConnectedCallback.Add([&](net::ClientId id) { hostSaw.push_back(id); });
    f.c1->OnClientConnectedCallback.Add([&](net::ClientId id) { c1Saw.push_back(id); });
    f.StartLocal();
    EXPECT_EQ(f.host->LocalClientId(), 0u);
    EXPECT_EQ(f.c1->LocalClientId(), 1u);
    EXPECT_EQ(f.c2->LocalClientId(), 2u);
    // The order is fixed because StartLocal waits for the first client to be connected before it
    // starts the second.
    EXPECT_EQ(hostSaw, (std::vector<net::ClientId>{0, 1, 2}));
    // A client hears of its own connection only: client 2 joins later and client 1's list still
    // holds just 1.
    EXPECT_EQ(c1Saw, (std::vector<net::ClientId>{1}));
    EXPECT_EQ(f.host->ConnectedClientsIds(), (std::vector<net::ClientId>{0, 1, 2}));
    // Checks all nine pairs of peer and player. The object id must match the host's on every peer,
    // since that id is how peers refer to the same object, while IsOwner is true on the owner's
    // peer alone.
    for (auto* l : {f.host, f.c1, f.c2})
        for (net::ClientId id : {0, 1, 2}) {
            auto* o = l->PlayerObject(id);
            EXPECT_EQ(o->OwnerClientId, id);
            EXPECT_EQ(o->IsOwner(), l->LocalClientId() == id);
            EXPECT_EQ(o->NetworkObjectId, f.host->PlayerObject(id)->NetworkObjectId);
        }
    EXPECT_EQ(f.host->StartHost("127.0.0.1", 0), net::StartResult::AlreadyRunning);
}

TEST(Layer, SpawnWithOwnershipAndDespawn) {
    NetFixture f;
    f.StartLocal();
    EXPECT_EQ(f.c1->Spawn("Car", 1, {}, {1, 0, 0, 0}), nullptr);  // only the server spawns
    auto* car = f.host->Spawn("Car", 2, {3, 0, 4}, {1, 0, 0, 0});
    ASSERT_NE(car, nullptr);
    // Kept as a value because the id is still needed after the car is despawned, when the pointer
    // must no longer be used.
    uint64_t id = car->NetworkObjectId;
    ASSERT_TRUE(f.Pump([&] { return f.c1->Find(id) && f.c2->Find(id); }));
    EXPECT_FALSE(f.c1->Find(id)->IsOwner());
    EXPECT_TRUE(f.c2->Find(id)->IsOwner());
    // The position comes with the spawn, so it is already right in the frame the copy is first
    // found.
    EXPECT_EQ(f.c1->Find(id)->transform().position(), engine::Vec3(3, 0, 4));
    EXPECT_EQ(f.c1->Find(id)->PrefabKey, "Car");
    EXPECT_EQ(f.c1->PlayerObject(2)->NetworkObjectId, f.host->PlayerObject(2)->NetworkObjectId);  // not a player

    car->ChangeOwnership(1);
    ASSERT_TRUE(f.Pump([&] { return f.c1->Find(id)->IsOwner(); }));
    EXPECT_FALSE(f.c2->Find(id)->IsOwner());

    car->Despawn();
    // The host forgets the car within the call; the clients have to be pumped until the message
    // reaches them.
    EXPECT_EQ(f.host->Find(id), nullptr);
    ASSERT_TRUE(f.Pump([&] { return !f.c1->Find(id) && !f.c2->Find(id); }));
}

TEST(Layer, LeavingAndStopping) {
    NetFixture f;
    std::vector<net::ClientId> hostLost, c1Lost, c2Lost;
    int stopped = 0;
    f.host->OnClientDisconnectCallback.Add([&](net::ClientId id) { hostLost.push_back(id); });
    f.c1->OnClientDisconnectCallback.Add([&](net::ClientId id) { c1Lost.push_back(id); });
    f.c2->OnClientDisconnectCallback.Add([&](net::ClientId id) { c2Lost.push_back(id); });
    f.host->OnServerStopped.Add([&](bool) { ++stopped; });
    // Started only after all callbacks are in place, so no event can slip by unrecorded.
    f.StartLocal();
    auto* car = f.host->Spawn("Car", 2, {}, {1, 0, 0, 0});
    uint64_t carId = car->NetworkObjectId;
    // Client 1 must have the car first, or its absence later would prove nothing about the
    // removal.
    ASSERT_TRUE(f.Pump([&] { return f.c1->Find(carId) != nullptr; }));

    // Client 2 leaves: the host hears of it, its player and car go everywhere, client 1 stays.
    f.c2->Shutdown();
    ASSERT_TRUE(f.Pump([&] { return !hostLost.empty(); }));
    EXPECT_EQ(hostLost, (std::vector<net::ClientId>{2}));
    ASSERT_TRUE(f.Pump([&] { return !f.c1->PlayerObject(2) && !f.c1->Find(carId); }));
    // The departure of another client is not reported to client 1; it only sees that client's
    // objects vanish.
    EXPECT_TRUE(c1Lost.empty());
    EXPECT_TRUE(f.c1->IsConnectedClient());

    // The host stops: client 1 loses its own connection, the host reports the stop.
    f.host->Shutdown();
    // No frame is stepped in between, so OnServerStopped has to fire inside Shutdown, and just
    // once.
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(f.host->IsListening());
    ASSERT_TRUE(f.Pump([&] { return !c1Lost.empty(); }));
    // When the host goes away the client reports its own id, 1, not the host's 0.
    EXPECT_EQ(c1Lost, (std::vector<net::ClientId>{1}));
    EXPECT_FALSE(f.c1->IsListening());
    EXPECT_TRUE(f.c1->SpawnedObjects().empty());
}

TEST(Layer, APortInUseFailsTheStart) {
    NetFixture f;
    ASSERT_EQ(f.host->StartHost("127.0.0.1", 0), net::StartResult::Started);
    // Client 1's layer tries to host on the port the first host already holds. The failed start
    // must leave it not listening.
    EXPECT_EQ(f.c1->StartHost("127.0.0.1", f.host->Port()), net::StartResult::CannotListen);
    EXPECT_FALSE(f.c1->IsListening());
}

TEST(Layer, OwnerPublishesTransformAndTeleports) {
    NetFixture f;
    f.StartLocal();
    auto* mine = f.c1->PlayerObject(1);
    mine->transform().SetPosition({5, 1, -2});
    auto* atHost = f.host->PlayerObject(1);
    auto* at2 = f.c2->PlayerObject(1);
    // Waits for exact equality, so the copies have to land on the owner's position and not merely
    // come near it.
    ASSERT_TRUE(f.Pump([&] {
        return atHost->transform().position() == engine::Vec3(5, 1, -2) &&
               at2->transform().position() == engine::Vec3(5, 1, -2);
    }));
    // An ordinary move must leave the flag unset, which gives the teleport check below its
    // meaning.
    EXPECT_FALSE(at2->GetComponent<ClientNetworkTransform>()->LastWasTeleport());

    // A peer that does not own it moves its copy: nobody else follows.
    at2->transform().SetPosition({9, 9, 9});
    // Nothing is expected to happen, so there is no condition to wait for; a fixed number of
    // frames gives a wrong update time to show up.
    f.Settle();
    EXPECT_EQ(atHost->transform().position(), engine::Vec3(5, 1, -2));

    // Also overrides the local move to (9, 9, 9): client 2's copy takes the owner's position and
    // scale again.
    mine->GetComponent<ClientNetworkTransform>()->Teleport({-7, 0, 7}, {1, 0, 0, 0}, {1, 2, 1});
    ASSERT_TRUE(f.Pump([&] { return at2->transform().position() == engine::Vec3(-7, 0, 7); }));
    EXPECT_TRUE(at2->GetComponent<ClientNetworkTransform>()->LastWasTeleport());
    EXPECT_EQ(at2->transform().localScale(), engine::Vec3(1, 2, 1));
}

}  // namespace
}  // namespace griya::test
