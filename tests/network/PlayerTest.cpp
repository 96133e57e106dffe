// The networked player and the chat menu: the walking speed the doll shows, cars for each
// player, what the host sends a joiner, and what is taken from peers (hour, names, chat).
#include <gtest/gtest.h>

#include <limits>

#include "network/minigame/NetworkMinigame.h"
#include "tests/network/PlayerFixture.h"
#include "tests/network/RelayProcess.h"

namespace griya::test {
namespace {

// The rows fit a step of current + (target - current) * min(1, 15 * dt). At dt 1/60 that is 0 + 6
// * 0.25 = 1.5, and 6 - 6 * 0.25 = 4.5 on the way down. At 1/15 the factor is exactly 1, and at
// 0.5 it would be 7.5, which must be capped or the speed would run past the target.
TEST(Player, DollSpeedFollowsTheInput) {
    struct Case {
        const char* what;
        float current, target, dt, expected;
    };
    const Case cases[] = {
        {"a sixtieth moves a quarter of the way", 0, 6, 1.0f / 60, 1.5f},
        {"a fifteenth snaps", 0, 6, 1.0f / 15, 6},
        {"a long frame never overshoots", 0, 6, 0.5f, 6},
        {"slowing to a stand", 6, 0, 1.0f / 60, 4.5f},
        {"a zero frame keeps it", 4, 6, 0, 4},
    };
    for (auto& c : cases) EXPECT_FLOAT_EQ(PlayerNetwork::NextSpeed(c.current, c.target, c.dt), c.expected) << c.what;
    // No input means 0 even with the flag set. The 0.3 row expects the full 4, so a half-pushed
    // stick picks a speed and does not scale it.
    EXPECT_EQ(PlayerNetwork::TargetSpeed({0, 0}, true), 0.0f);
    EXPECT_EQ(PlayerNetwork::TargetSpeed({0, 1}, true), 6.0f);
    EXPECT_EQ(PlayerNetwork::TargetSpeed({0.3f, 0}, false), 4.0f);
}

TEST(Player, SpawnCarNamesAClientInDecimal) {
    struct Case {
        const char* what;
        const char* text;
        std::optional<uint64_t> id;
    };
    // The text before the first "_" must be a complete decimal number. 18446744073709551615 is
    // 2^64 - 1, so the next row checks that one more is refused and does not wrap to 0. The sign
    // and space rows matter because strtoull and its kin accept both.
    const Case cases[] = {
        {"id and spawn point", "1_3", 1},
        {"only the part before the first _", "2_0_7", 2},
        {"no spawn point", "4", 4},
        {"leading zeros are decimal", "01_2", 1},
        {"largest 64-bit id", "18446744073709551615_0", std::numeric_limits<uint64_t>::max()},
        {"past 64 bits", "18446744073709551616_0", std::nullopt},
        {"not a number", "x_1", std::nullopt},
        {"sign", "+1_0", std::nullopt},
        {"space", " 1_0", std::nullopt},
        {"empty id", "_1", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(PlayerNetwork::SpawnCarClient(c.text), c.id) << c.what;
}

TEST(Player, EachPlayerGetsOneCarOfItsOwn) {
    PlayerFixture f;
    f.StartLocal();
    // Client id to number of cars. Comparing whole maps makes a missing car, a second car and a
    // car of an unexpected owner all fail.
    auto oneEach = std::map<net::ClientId, int>{{0, 1}, {1, 1}, {2, 1}};
    ASSERT_TRUE(f.Pump([&] { return PlayerFixture::Cars(f.c2) == oneEach; }));
    EXPECT_EQ(PlayerFixture::Cars(f.host), oneEach);
    for (auto* o : f.c1->SpawnedObjects()) {
        if (o->PrefabKey == "Car") {
            // Comparing the two flags checks both directions: client 1 owns its own car and
            // neither of the others.
            EXPECT_EQ(o->IsOwner(), o->OwnerClientId == 1);
        }
    }
    // Owner 1 asks again for itself, for client 2, and with a broken id: nothing more.
    auto* mine = PlayerFixture::Player(f.c1, 1);
    for (const char* text : {"1_3", "2_0", "x_1"}) mine->SendServerRPC("SpawnCar", text);
    // A call that must do nothing leaves nothing to wait for, so time is given for the three to
    // arrive. Checked at once, the count would pass before the host had read them.
    f.Settle(60);
    EXPECT_EQ(PlayerFixture::Cars(f.host), oneEach);
}

TEST(Player, TheHostSendsAJoinerNameVisibilityAndItsHour) {
    PlayerFixture f;
    f.h.Step(1);  // the clock has started
    // Set after that first frame and before the room opens, so 7.25 is the hour the joiner should
    // be sent. It is exact in binary, which lets the checks below compare without a tolerance.
    f.clock->CurrentHour = 7.25f;
    // Port 0 lets the system choose a free port, and the client reads the choice back through
    // Port().
    ASSERT_EQ(f.host->StartHost("127.0.0.1", 0), net::StartResult::Started);
    ASSERT_EQ(f.c1->StartClient("127.0.0.1", f.host->Port()), net::StartResult::Started);
    ASSERT_TRUE(f.Pump([&] { return f.host->ConnectedClientsIds().size() == 2; }));
    ASSERT_TRUE(f.Pump([&] { return PlayerFixture::Player(f.c1, 0) != nullptr; }));
    auto* hostAt1 = PlayerFixture::Player(f.c1, 0);
    // The keys of the calls recorded at client 1's copy of the host's player, in order of arrival,
    // without their values.
    auto keys = [&] {
        std::vector<std::string> out;
        for (auto& [k, v] : f.calls[hostAt1]) out.push_back(k);
        return out;
    };
    // Waiting for at least four and then comparing the whole list also catches an extra call that
    // came in the meantime.
    ASSERT_TRUE(f.Pump([&] { return hostAt1 && keys().size() >= 4; }));
    // Name and hour at once, skin and visibility on the next frame.
    EXPECT_EQ(keys(), (std::vector<std::string>{"NameTag", "Time", "ChangeSkin", "TogglePlayerVisual"}));
    EXPECT_TRUE(SameValue(f.calls[hostAt1][1].second, 7.25f));
    EXPECT_TRUE(SameValue(f.calls[hostAt1][2].second, std::string("Skin_Batik")));
    EXPECT_TRUE(SameValue(f.calls[hostAt1][3].second, true));
    // The peers of this process share one clock, so the hour that arrives must leave it as it was.
    // The recorded call above is what shows that the hour was sent.
    EXPECT_EQ(f.clock->CurrentHour, 7.25f);
    ASSERT_TRUE(f.Pump([&] { return hostAt1 && hostAt1->NameTag->text == "Budi"; }));
    EXPECT_TRUE(hostAt1->ClientObject->activeSelf());
    // Nobody sees their own name tag; the others do.
    EXPECT_FALSE(PlayerFixture::Player(f.c1, 1)->NameTag->transform().parent()->gameObject().activeSelf());
    EXPECT_TRUE(hostAt1->NameTag->transform().parent()->gameObject().activeSelf());
}

TEST(Player, TheHourComesOnlyFromTheHostsPlayerAndOnlyAsAnHour) {
    PlayerFixture f;
    f.StartLocal();
    f.Settle();
    struct Case {
        const char* what;
        net::ClientId owner;
        float hour;
        bool applied;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Accepted hours run from 0 up to but not including 24. NaN has a row of its own because its
    // comparisons are false: a test written as "below 0 or at least 24" would let it in.
    const Case cases[] = {
        {"the host's hour", 0, 23.5f, true},
        {"NaN", 0, nan, false},
        {"infinity", 0, std::numeric_limits<float>::infinity(), false},
        {"24", 0, 24.0f, false},
        {"below 0", 0, -1.0f, false},
        {"from client 1's player", 1, 5.0f, false},
        {"midnight", 0, 0.0f, true},
    };
    // Indexed by client id: the host is 0, then clients 1 and 2.
    std::vector<net::NetworkLayer*> peers = {f.host, f.c1, f.c2};
    for (auto& c : cases) {
        // Reset for each row, so a dropped hour reads 12 and not what an earlier row left behind.
        f.clock->CurrentHour = 12.0f;
        // Sent from the owner's own peer, since a copy held by another peer may not send. The row
        // for client 1 therefore does travel, and it is the receivers that must ignore it.
        PlayerFixture::Player(peers[c.owner], c.owner)->SendOtherRPC("Time", c.hour);
        f.Settle();
        EXPECT_EQ(f.clock->CurrentHour, c.applied ? c.hour : 12.0f) << c.what;
    }
}

TEST(Player, NamesAndChatArePlainTextOfBoundedLength) {
    PlayerFixture f;
    f.StartLocal();
    auto* mine = PlayerFixture::Player(f.c1, 1);
    auto* atHost = PlayerFixture::Player(f.host, 1);
    mine->SendMeRPC("NameTag", std::string("<color=red>Budi</color> yang panjang sekali namanya"));
    // rfind with position 0 is a starts-with test. It waits for the new name, as the tag may still
    // show the earlier one.
    ASSERT_TRUE(f.Pump([&] { return atHost->NameTag->text.rfind("<color", 0) == 0; }));
    // Names are cut to 24 characters and the tags count: 11 for the opening tag, 4 for the name, 8
    // for the closing tag and the space after it.
    EXPECT_EQ(atHost->NameTag->text, "<color=red>Budi</color> ");
    // With rich text off the tags show as plain letters, so a player cannot colour or resize a
    // name.
    EXPECT_FALSE(atHost->NameTag->richText);

    // The chat line shows the name the sender's object carries, not the one it claims.
    std::string longMessage(300, 'a');
    // Other calls skip the sender, so the line reaches the host and client 2. It claims "Admin"
    // and carries 300 characters, to test both the name and the cut.
    mine->SendOtherRPC("Chat", GameChat{"Admin", longMessage});
    // Client 2's copy brings the same line: the one chat menu of this process lists it once.
    auto* at2 = PlayerFixture::Player(f.c2, 1);
    // Both conditions are needed. The host's copy alone would make the count 1, and a duplicate
    // brought by client 2's copy could still be on its way.
    ASSERT_TRUE(f.Pump([&] { return f.ChatEntries() == 1 && at2->ChatBubble->gameObject().activeSelf(); }));
    // In a chat entry child 0 holds the sender, and the message text is the first child of child
    // 1.
    auto* entry = f.chat->ChatList->GetChild(0);
    auto* sender = entry->GetChild(0)->gameObject().GetComponent<engine::ui::Text>();
    auto* message = entry->GetChild(1)->GetChild(0)->gameObject().GetComponent<engine::ui::Text>();
    EXPECT_EQ(sender->text, "<color=red>Budi</color> ");
    EXPECT_FALSE(sender->richText);
    EXPECT_EQ(message->text, std::string(200, 'a'));
    EXPECT_TRUE(atHost->ChatBubble->gameObject().activeSelf());
    // The bubble takes the place of the name tag, whose parent object is switched off while it
    // shows.
    EXPECT_FALSE(atHost->NameTag->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(atHost->ChatBubble->transform().GetChild(1)->gameObject().GetComponent<engine::ui::Text>()->text,
              std::string(200, 'a'));

    // Without a name tag the claimed sender is all there is.
    auto* host0 = PlayerFixture::Player(f.host, 0);
    // Cleared at both receivers, because either copy may be the first to bring the line to the
    // shared menu.
    PlayerFixture::Player(f.c1, 0)->NameTag->text.clear();
    PlayerFixture::Player(f.c2, 0)->NameTag->text.clear();
    size_t before = f.ChatEntries();
    host0->SendOtherRPC("Chat", GameChat{"Tamu", "selamat malam"});
    ASSERT_TRUE(f.Pump([&] { return f.ChatEntries() > before; }));
    EXPECT_EQ(f.chat->lastGameChat.Sender, "Tamu");

    // The bubble stays 10 s, then the name tag returns.
    f.h.RunSeconds(9.9f);
    // atHost is client 1's doll, whose bubble opened with the long line. The "Tamu" line went to
    // copies of the host's player, so it does not restart this bubble.
    EXPECT_TRUE(atHost->ChatBubble->gameObject().activeSelf());
    f.h.RunSeconds(0.2f);
    EXPECT_FALSE(atHost->ChatBubble->gameObject().activeSelf());
    EXPECT_TRUE(atHost->NameTag->transform().parent()->gameObject().activeSelf());
}

TEST(Player, SkinsTravelAndAnUnknownKeyKeepsTheSkin) {
    PlayerFixture f;
    f.StartLocal();
    auto* atHost = PlayerFixture::Player(f.host, 1);
    // Each owner sends the skin it wears a frame after its spawn.
    ASSERT_TRUE(f.Pump([&] { return atHost->ClientDoll->currentSkin != nullptr; }));
    EXPECT_EQ(atHost->ClientDoll->currentSkin->Key, "Skin_Batik");
    auto* mine = PlayerFixture::Player(f.c1, 1);
    // A skin change as the skin menu reports it (the record it saves is not part of this).
    const PlayerSkin& kebaya = *mine->PlayerSkins->SkinRefs[1].get();
    // Set before the event fires, so a listener that reads CurrentSkin and not its argument sees
    // the new skin too.
    mine->PlayerSkins->CurrentSkin = &kebaya;
    mine->PlayerSkins->OnSkinChanged.Invoke(kebaya);
    ASSERT_TRUE(f.Pump([&] { return atHost->ClientDoll->currentSkin->Key == "Skin_Kebaya"; }));
    // Sent directly and not through the skin menu, since no skin has this key. Receivers must keep
    // what the doll wears and not clear it.
    mine->SendMeRPC("ChangeSkin", "Skin_TidakAda");
    auto* at2 = PlayerFixture::Player(f.c2, 1);
    size_t before = f.calls[at2].size();
    ASSERT_TRUE(f.Pump([&] { return f.calls[at2].size() > before; }));
    EXPECT_EQ(at2->ClientDoll->currentSkin->Key, "Skin_Kebaya");
}

TEST(Player, VisibilityAndTheCanvas) {
    PlayerFixture f;
    f.StartLocal();
    auto* mine = PlayerFixture::Player(f.c1, 1);
    auto* atHost = PlayerFixture::Player(f.host, 1);
    // Players send their own visibility a frame after the spawn. Letting that pass first keeps a
    // late "true" from undoing the "false" sent next.
    f.Settle();
    mine->SendMeRPC("TogglePlayerVisual", false);
    ASSERT_TRUE(f.Pump([&] { return !atHost->ClientObject->activeSelf(); }));
    EXPECT_TRUE(atHost->PlayerUICanvas->gameObject().activeSelf()) << "the canvas waits 5 frames";
    // Six frames are one more than the wait of five, so the canvas has had its turn.
    f.h.Step(6);
    EXPECT_FALSE(atHost->PlayerUICanvas->gameObject().activeSelf()) << "no car in the list: hidden";
    mine->SendMeRPC("TogglePlayerVisual", true);
    ASSERT_TRUE(f.Pump([&] { return atHost->ClientObject->activeSelf(); }));
    f.h.Step(6);
    EXPECT_TRUE(atHost->PlayerUICanvas->gameObject().activeSelf());
    // Being active is not enough: after hiding and showing, the canvas must also hang under
    // UIParent.
    EXPECT_EQ(atHost->PlayerUICanvas->parent(), atHost->UIParent.get());
}

TEST(Player, ThreePlayersMeetByRelayCode) {
    RelayProcess relay;
    ASSERT_NE(relay.port(), 0) << "griya-relay did not start";
    PlayerFixture f;
    f.Record();
    // Mode and port are set for all three before a room is asked for, since the requests below
    // rely on them.
    for (auto& s : f.scenes) {
        s.manager->RelayMode = true;
        s.manager->RelayInstance->RelayPort = relay.port();
    }
    f.h.Step(1);
    f.clock->CurrentHour = 21.5f;
    f.scenes[0].join->CreateRoom();
    // The answer comes from another process, so hosting starts some frames after the request and
    // not within it.
    ASSERT_TRUE(f.Pump([&] { return f.host->IsHost(); }));
    std::string code = f.scenes[0].labels[0]->text;
    // Both clients ask without waiting for each other, so the room must cope with overlapping
    // joins.
    for (int i = 1; i <= 2; ++i) {
        f.scenes[i].join->RoomCodeInput->SetText(code);
        f.scenes[i].join->JoinRoom();
    }
    ASSERT_TRUE(f.AllSeeThreePlayers());
    std::vector<net::NetworkLayer*> peers = {f.host, f.c1, f.c2};
    // Names over the others' dolls, and a car for each player everywhere.
    auto oneEach = std::map<net::ClientId, int>{{0, 1}, {1, 1}, {2, 1}};
    // Run again on each round and true only when one round finds everything in place. A peer's own
    // player is left out of the name check because its tag is hidden there.
    ASSERT_TRUE(f.Pump([&] {
        for (auto* l : peers) {
            if (PlayerFixture::Cars(l) != oneEach) return false;
            for (net::ClientId id : {0, 1, 2})
                if (id != l->LocalClientId() && PlayerFixture::Player(l, id)->NameTag->text != "Budi") return false;
        }
        return true;
    }));
    // The joiners took the host's hour.
    for (auto* joiner : {f.c1, f.c2}) {
        bool gotHour = false;
        // The recorded calls are searched because the shared clock already reads 21.5 and would
        // prove nothing about a joiner.
        for (auto& [k, v] : f.calls[PlayerFixture::Player(joiner, 0)]) gotHour |= k == "Time" && SameValue(v, 21.5f);
        EXPECT_TRUE(gotHour);
    }
    // Walking: client 1's pose reaches client 2 through the host.
    f.c1->LocalPlayerObject()->transform().SetPosition({12, 0.2f, -3});
    ASSERT_TRUE(f.Pump([&] { return f.c2->PlayerObject(1)->transform().position() == engine::Vec3(12, 0.2f, -3); }));
    // Chat: client 2's line bubbles over its doll at the host.
    PlayerFixture::Player(f.c2, 2)->SendOtherRPC("Chat", GameChat{"Budi", "halo semua"});
    ASSERT_TRUE(f.Pump([&] { return PlayerFixture::Player(f.host, 2)->ChatBubble->gameObject().activeSelf(); }));
    EXPECT_EQ(f.chat->lastGameChat.Message, "halo semua");

    // The host quits: both clients load Kandora 2 s later.
    f.host->Shutdown();
    ASSERT_TRUE(f.Pump([&] { return !f.scenes[1].popups.empty() && !f.scenes[2].popups.empty(); }, 20000));
    // Just past the 2 s delay. Comparing the whole list also fails if the map were loaded twice.
    f.h.RunSeconds(2.05f);
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(f.scenes[i].maps, (std::vector<std::string>{"Kandora"}));
}

TEST(Chat, SendsListsAndTrims) {
    PlayerFixture f;
    std::vector<std::string> sent;
    f.chat->OnChatSend.Add([&](const std::string& s) { sent.push_back(s); });
    // Three characters are too few and four are enough, so "abc" and "abcd" sit on either side of
    // the limit.
    f.chat->ChatInput->SetText("abc");
    f.chat->SendChat();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(f.ChatEntries(), 0u);
    EXPECT_EQ(f.chat->ChatInput->text(), "abc") << "a short line stays in the input";
    f.chat->ChatInput->SetText("abcd");
    f.chat->SendChat();
    EXPECT_EQ(sent, (std::vector<std::string>{"abcd"}));
    EXPECT_EQ(f.ChatEntries(), 1u);
    EXPECT_EQ(f.chat->ChatInput->text(), "");
    // A local line is cut to 200 characters too.
    f.chat->ChatInput->SetText(std::string(250, 'z'));
    f.chat->SendChat();
    EXPECT_EQ(sent.back(), std::string(200, 'z'));

    f.chat->OnChatReceived("Ani", "halo");
    // Each peer's copy of a player can bring the same line, hence the repeat is dropped. The count
    // goes from 2 to 3, not 4.
    f.chat->OnChatReceived("Ani", "halo");
    EXPECT_EQ(f.ChatEntries(), 3u) << "a repeat of the last line is not listed";
    // 3 + 60 = 63 lines against a limit of 50, so the 13 oldest go: "abcd", the row of z, "halo"
    // and "pesan 0" to "pesan 9". That leaves "pesan 10" at the top.
    for (int i = 0; i < 60; ++i) f.chat->OnChatReceived("Ani", "pesan " + std::to_string(i));
    EXPECT_EQ(f.ChatEntries(), 50u);
    f.h.Step(1);
    auto* first = f.chat->ChatList->GetChild(0);
    EXPECT_EQ(first->GetChild(1)->GetChild(0)->gameObject().GetComponent<engine::ui::Text>()->text, "pesan 10");
}

TEST(Minigame, SeatsStayFree) {
    griya::test::Harness h;
    auto* go = engine::NewGameObject("Wheel");
    auto& game = go->AddComponent<NetworkMinigame>();
    // With no seats at all the answer is null, so callers must check it.
    EXPECT_EQ(game.GetRandomSeat(), nullptr);
    game.Seats.push_back({&engine::NewGameObject("Seat")->transform(), ""});
    game.Seats.push_back({&engine::NewGameObject("Seat2")->transform(), "Tono"});
    // Only one of the two seats has an empty owner, which makes the random pick predictable. The
    // pointer goes into Seats itself, so adding seats later could invalidate it.
    EXPECT_EQ(game.GetRandomSeat(), &game.Seats[0]);
    int accepted = 0, declined = 0;
    // Both calls share the two counters: of the pair, one must be accepted and one declined.
    // Whatever they answer, the seat's owner stays empty.
    game.Occupy(
        game.Seats[0], "Ani", [&] { ++accepted; }, [&] { ++declined; });
    game.UnOccupy(
        game.Seats[0], "Ani", [&] { ++accepted; }, [&] { ++declined; });
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(declined, 1);
    EXPECT_TRUE(game.Seats[0].Owner.empty());
}

}  // namespace
}  // namespace griya::test
