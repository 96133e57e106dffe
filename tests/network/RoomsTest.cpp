// Rooms: plain ("LOCAL") by address and port, and by join code through griya-relay; the join
// menu's controls around a request; leaving when the connection ends.
#include <gtest/gtest.h>

#include "engine/net/RelayServer.h"
#include "engine/net/RelayTransport.h"
#include "tests/network/RelayProcess.h"
#include "tests/network/RoomFixture.h"

namespace griya::test {
namespace {

TEST(Rooms, PlainRoomReadsLocalEverywhere) {
    RoomFixture f;
    f.Record();
    auto& hs = f.scenes[0];
    hs.manager->Port = 0;  // any free port
    std::string created;
    hs.manager->CreateRoom([&](const std::string& code) { created = code; }, [] { FAIL(); });
    // No frames run in between: a plain room answers within the call.
    EXPECT_EQ(created, "LOCAL");
    ASSERT_TRUE(f.host->IsHost());
    for (auto* label : hs.labels) {
        EXPECT_EQ(label->text, "LOCAL");
        EXPECT_TRUE(label->gameObject().activeSelf());
    }
    for (int i = 1; i <= 2; ++i) {
        auto& s = f.scenes[i];
        s.manager->Port = f.host->Port();
        // A plain room takes whatever is typed ("apa saja" is "anything"). The port set above is
        // what leads to the host.
        s.join->RoomCodeInput->SetText("apa saja");
        s.join->JoinRoom();
        // A plain join is over when JoinRoom returns, so the controls must already be usable
        // again.
        EXPECT_TRUE(s.ControlsUsable());
        EXPECT_FALSE(s.join->Active);
        for (auto* label : s.labels) EXPECT_EQ(label->text, "LOCAL");
    }
    EXPECT_TRUE(f.AllSeeThreePlayers());
    // Removed objects are checked a frame later, not in the call that asks for their removal.
    f.h.Step(1);
    for (auto& s : f.scenes) {
        EXPECT_TRUE(s.rig) << "the local networked player takes the single-player rig over";
        EXPECT_FALSE(s.car) << "the networked car replaces the single-player one";
    }
}

TEST(Rooms, AFailedPlainStartKeepsTheRigAndSaysFailed) {
    RoomFixture f;
    f.Record();
    ASSERT_EQ(f.c2->StartHost("127.0.0.1", 0), net::StartResult::Started);  // someone holds the port
    auto& s = f.scenes[0];
    // The host's peer now tries to listen on a port client 2 already holds, so its start must
    // fail.
    s.manager->Port = f.c2->Port();
    s.join->CreateRoom();
    // A frame passes first, so a rig or car removed by mistake would be gone by the checks.
    f.h.Step(1);
    EXPECT_TRUE(s.rig);
    EXPECT_TRUE(s.car);
    EXPECT_TRUE(s.ControlsUsable());
    ASSERT_EQ(s.popups.size(), 1u);
    EXPECT_EQ(s.popups[0].title, "Failed");
    EXPECT_EQ(s.popups[0].text, "Failed to connect. Please check your internet connection.");
    EXPECT_FALSE(s.popups[0].onConfirm);
    EXPECT_FALSE(s.labels[0]->gameObject().activeSelf());
    EXPECT_TRUE(s.join->Active);
}

TEST(Rooms, EmptyCodeDoesNothing) {
    RoomFixture f;
    f.Record();
    auto& s = f.scenes[1];
    // Relay mode is needed here, since a plain room would not care what the code says. The input
    // is left untouched and therefore empty.
    s.manager->RelayMode = true;
    s.join->JoinRoom();
    EXPECT_FALSE(f.h.LogContains("Joining Room"));
    EXPECT_FALSE(s.manager->RelayInstance->Busy());
    EXPECT_TRUE(s.ControlsUsable());
    EXPECT_TRUE(s.popups.empty());
}

TEST(Rooms, RelayAllocationHoldsSixRecordedAsDtls) {
    RoomFixture f;
    // This relay runs inside the test and not as a process, so its list of allocations can be read
    // directly.
    engine::net::RelayServer relay;
    ASSERT_TRUE(relay.Listen("127.0.0.1", 0));
    // Nothing else drives the relay, so it is polled before each check. A plain f.Pump would wait
    // for answers that never come.
    auto pump = [&](const std::function<bool()>& done) {
        return f.Pump([&] {
            relay.Poll(0);
            return done();
        });
    };
    auto& hs = f.scenes[0];
    hs.manager->RelayMode = true;
    hs.manager->RelayInstance->RelayPort = relay.Port();
    std::string code;
    hs.manager->CreateRoom([&](const std::string& c) { code = c; }, [] { FAIL(); });
    ASSERT_TRUE(pump([&] { return !code.empty(); }));
    auto allocations = relay.Allocations();
    ASSERT_EQ(allocations.size(), 1u);
    EXPECT_EQ(allocations[0].maxConnections, 6);
    EXPECT_EQ(allocations[0].connectionType, "dtls");
    EXPECT_EQ(allocations[0].code, code);

    // Six clients fit; a seventh is refused.
    std::vector<std::unique_ptr<engine::net::RelayTransport>> joined;
    int ok = 0, refused = 0;
    std::string why;
    // All seven ask at once, so which one is refused is left open and only the counts are checked.
    for (int i = 0; i < 7; ++i)
        joined.push_back(
            engine::net::RelayTransport::Join("127.0.0.1", relay.Port(), code, [&](bool good, const std::string& text) {
                good ? ++ok : ++refused;
                if (!good) why = text;
            }));
    // Each request moves on only when polled, and 6 + 1 = 7 answers end the wait.
    ASSERT_TRUE(pump([&] {
        for (auto& j : joined) j->PollRequest();
        return ok + refused == 7;
    }));
    EXPECT_EQ(ok, 6);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(why, "the allocation is full");
}

TEST(Rooms, RelayRoomEndToEnd) {
    RelayProcess relay;
    ASSERT_NE(relay.port(), 0) << "griya-relay did not start";
    RoomFixture f;
    f.Record();
    for (auto& s : f.scenes) {
        s.manager->RelayMode = true;
        s.manager->RelayInstance->RelayPort = relay.port();
    }
    auto& hs = f.scenes[0];
    hs.join->CreateRoom();
    EXPECT_FALSE(hs.ControlsUsable()) << "disabled while the room is asked for";
    ASSERT_TRUE(f.Pump([&] { return f.host->IsHost(); }));
    std::string code = hs.labels[0]->text;
    ASSERT_EQ(code.size(), 6u);
    EXPECT_TRUE(hs.ControlsUsable());
    EXPECT_TRUE(f.h.LogContains("Room created with join code : " + code));

    // A code not as issued (another case) is refused: the relay takes it as typed.
    auto& s1 = f.scenes[1];
    std::string lower = code;
    // tolower needs a value in the range of unsigned char, hence the inner cast.
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // A code without capital letters reads the same in lower case and would be accepted, so the
    // refusal is tried only when the two differ.
    if (lower != code) {
        s1.join->RoomCodeInput->SetText(lower);
        s1.join->JoinRoom();
        EXPECT_FALSE(s1.ControlsUsable());
        ASSERT_TRUE(f.Pump([&] { return !s1.popups.empty(); }));
        EXPECT_EQ(s1.popups[0].title, "Failed");
        EXPECT_TRUE(s1.ControlsUsable()) << "a relay failure leaves the controls usable";
        EXPECT_TRUE(s1.rig);
    }
    for (int i = 1; i <= 2; ++i) {
        auto& s = f.scenes[i];
        s.join->RoomCodeInput->SetText(code);
        s.join->JoinRoom();
        // Waiting for each client before the next one asks fixes the order, which is why the ids
        // below are 1 and then 2.
        ASSERT_TRUE(f.Pump([&] { return s.labels[0]->text == code; })) << "client " << i;
        EXPECT_TRUE(f.h.LogContains("Joining Room " + code));
        EXPECT_TRUE(s.ControlsUsable());
    }
    ASSERT_TRUE(f.AllSeeThreePlayers());
    EXPECT_EQ(f.c1->LocalClientId(), 1u);
    EXPECT_EQ(f.c2->LocalClientId(), 2u);

    // Calls go through the relay too.
    auto* at2 = NetFixture::PlayerProbe(f.c2, 1);
    NetFixture::PlayerProbe(f.c1, 1)->SendOtherRPC("Chat", GameChat{"Ani", "halo"});
    ASSERT_TRUE(f.Pump([&] { return !at2->got.empty(); }));
    EXPECT_TRUE(SameValue(at2->got[0].second, GameChat{"Ani", "halo"}));

    // The host quits: both clients are told, and load "Kandora" 2 s later, not before.
    f.host->Shutdown();
    ASSERT_TRUE(f.Pump([&] { return !f.scenes[1].popups.empty() && !f.scenes[2].popups.empty(); }, 20000));
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(f.scenes[i].popups.back().text, "Koneksi terputus, memuat anda kembali ke kandora.");
    // The host stopped itself and gets "Server terputus", where the clients get "Koneksi
    // terputus".
    EXPECT_EQ(hs.popups.back().text, "Server terputus, memuat anda kembali ke kandora.");
    // 1.9 s and then 0.2 s more stand on either side of the 2 s delay.
    f.h.RunSeconds(1.9f);
    for (auto& s : f.scenes) EXPECT_TRUE(s.maps.empty());
    f.h.RunSeconds(0.2f);
    for (auto& s : f.scenes) EXPECT_EQ(s.maps, (std::vector<std::string>{"Kandora"}));
}

TEST(Rooms, LeavingOnlyOnOwnDisconnect) {
    RoomFixture f;
    f.Record();
    f.scenes[0].manager->Port = 0;
    // Callers may leave out both callbacks, here and in JoinRoom below.
    f.scenes[0].manager->CreateRoom(nullptr, nullptr);
    for (int i = 1; i <= 2; ++i) {
        f.scenes[i].manager->Port = f.host->Port();
        f.scenes[i].manager->JoinRoom("x", nullptr, nullptr);
    }
    ASSERT_TRUE(f.AllSeeThreePlayers());
    // Client 2 leaves: the host and client 1 carry on, with no popup.
    f.c2->Shutdown();
    ASSERT_TRUE(f.Pump([&] { return !f.c1->PlayerObject(2); }));
    // The popups checked next must not appear, so late messages get their chance first.
    f.Settle();
    EXPECT_TRUE(f.scenes[0].popups.empty());
    EXPECT_TRUE(f.scenes[1].popups.empty());
    ASSERT_TRUE(f.scenes[0].manager);
    // The host's own stop: "Server terputus", the keeper gone at once, the map 2 s later.
    f.host->Shutdown();
    // Read without a frame in between: the host's own stop is reported within Shutdown().
    ASSERT_EQ(f.scenes[0].popups.size(), 1u);
    EXPECT_EQ(f.scenes[0].popups[0].title, "Terputus");
    // Neither a confirm text nor a close button: the player cannot dismiss this popup while the
    // map load is pending.
    EXPECT_TRUE(f.scenes[0].popups[0].confirmText.empty());
    EXPECT_FALSE(f.scenes[0].popups[0].showCloseButton);
    f.h.Step(1);
    // From here scenes[0].manager points to a destroyed object and must not be used. The popup and
    // map lists belong to the scene and stay readable.
    EXPECT_EQ(engine::GameObject::Find("Host/NetworkManager"), nullptr);
    f.h.RunSeconds(2.05f);
    EXPECT_EQ(f.scenes[0].maps, (std::vector<std::string>{"Kandora"}));
}

}  // namespace
}  // namespace griya::test
