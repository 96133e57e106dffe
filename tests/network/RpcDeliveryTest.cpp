// Keyed calls between a host and two clients on localhost: values arrive as sent, each
// family reaches its peers only, and the host drops what a sender may not send.
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/Log.h"
#include "engine/net/Bytes.h"
#include "engine/net/DirectTransport.h"
#include "network/rpc/RpcWire.h"
#include "tests/network/NetFixture.h"

namespace griya::test {
namespace {

using Got = std::vector<std::pair<std::string, RPCValue>>;

TEST(RpcDelivery, ValuesArriveAsSent) {
    NetFixture f;
    f.StartLocal();
    Probe* sender = NetFixture::PlayerProbe(f.host, 0);
    // Client 1's copy of the host's player: what the host sends through its own player turns up
    // here.
    Probe* at1 = NetFixture::PlayerProbe(f.c1, 0);
    struct Case {
        const char* what;
        std::function<void()> send;
        RPCValue expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // SameValue is used because == would fail on NaN and take -0 for +0. An absent text and an
    // empty text are separate rows as they must arrive as different things. The literal rows also
    // guard the choice of overload: C++ prefers to turn a character pointer into a bool over
    // building a string, so without an overload for literals "" would arrive as true.
    std::vector<Case> cases = {
        {"no value", [&] { sender->SendMeRPC("k"); }, std::monostate{}},
        {"int32 min", [&] { sender->SendMeRPC("k", std::numeric_limits<int32_t>::min()); },
         std::numeric_limits<int32_t>::min()},
        {"int32 max", [&] { sender->SendMeRPC("k", std::numeric_limits<int32_t>::max()); },
         std::numeric_limits<int32_t>::max()},
        {"int -1", [&] { sender->SendMeRPC("k", int32_t{-1}); }, int32_t{-1}},
        {"float NaN", [&] { sender->SendMeRPC("k", std::numeric_limits<float>::quiet_NaN()); },
         std::numeric_limits<float>::quiet_NaN()},
        {"float +Inf", [&] { sender->SendMeRPC("k", inf); }, inf},
        {"float -Inf", [&] { sender->SendMeRPC("k", -inf); }, -inf},
        {"float -0", [&] { sender->SendMeRPC("k", -0.0f); }, -0.0f},
        {"absent text is no value", [&] { sender->SendMeRPC("k", std::optional<std::string>()); }, std::monostate{}},
        {"empty text", [&] { sender->SendMeRPC("k", ""); }, std::string()},
        {"non-ASCII text", [&] { sender->SendMeRPC("k", "Selamat pagi \xE2\x98\x80 \xF0\x9F\x98\x80"); },
         std::string("Selamat pagi \xE2\x98\x80 \xF0\x9F\x98\x80")},
        {"uint64 max", [&] { sender->SendMeRPC("k", std::numeric_limits<uint64_t>::max()); },
         std::numeric_limits<uint64_t>::max()},
        {"bool true", [&] { sender->SendMeRPC("k", true); }, true},
        {"bool false", [&] { sender->SendMeRPC("k", false); }, false},
        {"GameChat in order",
         [&] {
             sender->SendMeRPC("k", GameChat{"Budi", "Halo semua"});
         },
         GameChat{"Budi", "Halo semua"}},
    };
    for (auto& c : cases) {
        // Emptied for each row, so a non-empty list means that this row's call has arrived.
        at1->got.clear();
        c.send();
        ASSERT_TRUE(f.Pump([&] { return !at1->got.empty(); })) << c.what;
        ASSERT_EQ(at1->got.size(), 1u) << c.what;
        EXPECT_EQ(at1->got[0].first, "k") << c.what;
        EXPECT_TRUE(SameValue(at1->got[0].second, c.expected)) << c.what;
    }
    // A non-ASCII key too.
    at1->got.clear();
    sender->SendMeRPC("Kunci\xC3\xA9");
    ASSERT_TRUE(f.Pump([&] { return !at1->got.empty(); }));
    EXPECT_EQ(at1->got[0].first, "Kunci\xC3\xA9");
}

TEST(RpcDelivery, EachFamilyReachesItsPeersOnly) {
    NetFixture f;
    f.StartLocal();
    // One player as each of the three peers holds it, in the same order as the flags in reaches.
    auto all = [&](net::ClientId owner) {
        return std::vector<Probe*>{NetFixture::PlayerProbe(f.host, owner), NetFixture::PlayerProbe(f.c1, owner),
                                   NetFixture::PlayerProbe(f.c2, owner)};
    };
    struct Case {
        const char* what;
        net::ClientId owner;
        std::function<void(Probe*)> send;
        std::vector<bool> reaches;  // host, client 1, client 2
    };
    // Me and Other both skip the peer that sends. Server runs on the host alone, also when the
    // host itself is the sender.
    std::vector<Case> cases = {
        {"Me from the host's player", 0, [](Probe* p) { p->SendMeRPC("m", int32_t{1}); }, {false, true, true}},
        {"Other from the host's player", 0, [](Probe* p) { p->SendOtherRPC("o", int32_t{1}); }, {false, true, true}},
        {"Server from the host's player runs on the host",
         0,
         [](Probe* p) { p->SendServerRPC("s", int32_t{1}); },
         {true, false, false}},
        {"Me from client 1", 1, [](Probe* p) { p->SendMeRPC("m", int32_t{1}); }, {true, false, true}},
        {"Other from client 1 skips its owner",
         1,
         [](Probe* p) { p->SendOtherRPC("o", int32_t{1}); },
         {true, false, true}},
        {"Server from client 1", 1, [](Probe* p) { p->SendServerRPC("s", int32_t{1}); }, {true, false, false}},
    };
    std::vector<net::NetworkLayer*> peers = {f.host, f.c1, f.c2};
    for (auto& c : cases) {
        auto copies = all(c.owner);
        for (auto* p : copies) p->got.clear();
        // Peers are indexed by client id, so the call leaves from the owner's own copy, the one
        // allowed to send.
        net::NetworkLayer* from = peers[c.owner];
        c.send(NetFixture::PlayerProbe(from, c.owner));
        // Waits only for the copies that should get the call. The Settle() after it gives a stray
        // or doubled call time to show, which the exact counts then catch.
        ASSERT_TRUE(f.Pump([&] {
            for (size_t i = 0; i < 3; ++i)
                if (c.reaches[i] && copies[i]->got.empty()) return false;
            return true;
        })) << c.what;
        f.Settle();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(copies[i]->got.size(), c.reaches[i] ? 1u : 0u) << c.what << " peer " << i;
    }
}

TEST(RpcDelivery, NothingBeforeARoomAndNoServerCallFromANonOwner) {
    NetFixture f;
    // Before a room: a spawned-nowhere behaviour sends nothing and raises nothing.
    auto* loose = engine::NewGameObject("Loose");
    // The object is never spawned, so its calls have no network to go to.
    loose->AddComponent<net::NetworkObject>();
    auto& probe = loose->AddComponent<Probe>();
    probe.SendMeRPC("m", true);
    probe.SendServerRPC("s");
    probe.SendOtherRPC("o", GameChat{"a", "b"});
    EXPECT_TRUE(probe.got.empty());
    // Not even the server call may complain about ownership here: without a room there is no owner
    // to compare with.
    EXPECT_FALSE(f.h.LogContains(AdvancedNetworkBehaviour::kOwnerOnlyError));

    f.StartLocal();
    auto* hostCopy = NetFixture::PlayerProbe(f.host, 1);
    // Client 2 tries a server call on client 1's player.
    NetFixture::PlayerProbe(f.c2, 1)->SendServerRPC("s", int32_t{5});
    // Counted before any frame runs, which shows that the refusal happens at the sender.
    EXPECT_EQ(f.h.LogCount(AdvancedNetworkBehaviour::kOwnerOnlyError), 1u);
    // Neither do the other families leave a non-owner.
    NetFixture::PlayerProbe(f.c2, 1)->SendMeRPC("m", int32_t{5});
    // The host gets no exception: client 1 owns this player, so the host's copy may not send for
    // it either.
    NetFixture::PlayerProbe(f.host, 1)->SendOtherRPC("o", int32_t{5});
    f.Settle();
    EXPECT_TRUE(hostCopy->got.empty());
    EXPECT_TRUE(NetFixture::PlayerProbe(f.c1, 1)->got.empty());
    EXPECT_EQ(f.host->DroppedCalls(), 0u);  // refused at the sender, nothing reached the host
}

// What a forging client puts on the wire: the layer's call message (code 5), the object,
// the behaviour's index, the call id, then the payload.
std::vector<uint8_t> Forged(uint64_t object, uint32_t callId, const std::vector<uint8_t>& payload) {
    // The object and call id come from the caller and the behaviour index stays 0. The payload is
    // written as given, without a check, so that rows can pass one that is too short or too long.
    engine::net::ByteWriter w;
    w.U8(5);
    w.VarU64(object);
    w.VarU64(0);
    w.U32(callId);
    w.Bytes(payload);
    return w.data();
}

TEST(RpcDelivery, HostDropsForgedAndMalformedCalls) {
    NetFixture f;
    f.StartLocal();
    // A client of its own making, past the sender's checks: it becomes client 3.
    auto rogue = engine::net::DirectTransport::Connect("127.0.0.1", f.host->Port());
    ASSERT_TRUE(rogue);
    std::vector<engine::net::TransportEvent> ev;
    ASSERT_TRUE(f.Pump([&] {
        // The connection advances only when polled, so each wait that depends on it does this. The
        // events gathered in ev are not looked at.
        rogue->Poll(ev, 0);
        return f.host->PlayerObject(3) != nullptr;
    }));
    ASSERT_TRUE(f.Pump([&] { return NetFixture::PlayerProbe(f.c1, 3) != nullptr; }));
    uint64_t hostPlayer = f.host->PlayerObject(0)->NetworkObjectId;
    uint64_t ownPlayer = f.host->PlayerObject(3)->NetworkObjectId;
    std::vector<uint8_t> good;
    // A well-formed payload that most rows reuse, so such a row is wrong only in its object or its
    // call id.
    ASSERT_TRUE(net::rpc::Encode(std::string("Time"), RPCKind::Float, 3.0f, good));
    std::vector<uint8_t> longKey;
    engine::net::ByteWriter lk;
    lk.U8(1);
    // 65 characters, one more than a key may have.
    lk.Text16(std::u16string(65, u'k'));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    // Each row damages one thing and names the log text that tells its reason. The short float
    // loses the last two bytes of the good payload. In the cut header, 0x80 announces a further
    // byte of the object number and none follows.
    std::vector<Case> cases = {
        {"Other on the host's player", Forged(hostPlayer, net::rpc::CallId(RPCFamily::Other, RPCKind::Float), good),
         "it does not own"},
        {"Me on the host's player", Forged(hostPlayer, net::rpc::CallId(RPCFamily::Me, RPCKind::Float), good),
         "it does not own"},
        {"Server on the host's player", Forged(hostPlayer, net::rpc::CallId(RPCFamily::Server, RPCKind::Float), good),
         AdvancedNetworkBehaviour::kOwnerOnlyError},
        {"unknown call id", Forged(ownPlayer, 42, good), "unknown call"},
        {"key over 64 on its own object", Forged(ownPlayer, net::rpc::CallId(RPCFamily::Me, RPCKind::None), lk.data()),
         "malformed call"},
        {"float payload cut short",
         Forged(ownPlayer, net::rpc::CallId(RPCFamily::Me, RPCKind::Float), {good.begin(), good.end() - 2}),
         "malformed call"},
        {"no such object", Forged(999, net::rpc::CallId(RPCFamily::Me, RPCKind::Float), good), "no such object"},
        {"a spawn from a client", {2, 1, 2, 3}, "not a message a client may send"},
        {"cut header", {5, 0x80}, "malformed message"},
    };
    for (auto& c : cases) {
        // A higher count shows that the host has read and dropped this row's message, so the wait
        // needs no fixed time.
        size_t before = f.host->DroppedCalls();
        // Cleared for each row, or a text logged by an earlier row could satisfy the check, as the
        // first two expect the same one.
        engine::Log::ClearCaptured();
        rogue->Send(0, c.bytes, engine::net::Channel::Calls);
        rogue->Flush();
        ASSERT_TRUE(f.Pump([&] {
            rogue->Poll(ev, 0);
            return f.host->DroppedCalls() > before;
        })) << c.what;
        EXPECT_TRUE(f.h.LogContains(c.logged)) << c.what;
    }
    // Dropping must also mean not passing on, so the host's player and client 3's player are
    // checked at all three peers.
    f.Settle();
    for (auto* l : {f.host, f.c1, f.c2})
        for (net::ClientId id : {0, 3}) EXPECT_TRUE(NetFixture::PlayerProbe(l, id)->got.empty());
    // The same call, well formed on its own object, goes through.
    rogue->Send(0, Forged(ownPlayer, net::rpc::CallId(RPCFamily::Me, RPCKind::Float), good),
                engine::net::Channel::Calls);
    rogue->Flush();
    EXPECT_TRUE(f.Pump([&] {
        rogue->Poll(ev, 0);
        // Client 2 has no link to client 3, so the call can only have come through the host.
        return NetFixture::PlayerProbe(f.c2, 3)->got.size() == 1;
    }));
    rogue->Shutdown();
}

}  // namespace
}  // namespace griya::test
