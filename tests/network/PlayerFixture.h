/*
 * Equips the three peers so that anything they spawn comes out as a working player or car. The
 * constructor sets up the state shared by the whole process, then gives each layer its own
 * Instantiate function, which applies to objects spawned from then on. When a layer spawns, it
 * passes a key to that function: "Car" gives a networked car and any other key a full player. Each
 * player copy writes the calls it receives into one shared map under its own pointer, so a test
 * can tell the same player's copies on different peers apart. The helpers read a peer's current
 * state and change nothing.
 */
#pragma once
// Rooms whose player objects are networked players (name tag under its holder, chat bubble
// with a second text, the remote doll's object, the world canvas under its parent) and whose
// cars are networked cars; one chat menu with its entry templates, a player record named
// "Budi" and a stopped clock; each player wears one of two skins, shared by the three peers of the one process.
#include <memory>

#include "core/core/Instance.h"
#include "network/player/NetworkChatUI.h"
#include "network/player/PlayerNetwork.h"
#include "state/data/UserData.h"
#include "tests/network/RoomFixture.h"
#include "world/clock/DayNightSystem.h"
#include "world/skins/PlayerDoll.h"
#include "world/skins/PlayerSkinController.h"

namespace griya::test {

class PlayerFixture : public RoomFixture {
public:
    // The base class is constructed first, so host, c1 and c2 already exist when their Instantiate
    // functions are replaced.
    PlayerFixture() {
        user = std::make_shared<Solvane::Data::UserData>();
        user->PlayerName = "Budi";
        // One record serves all three peers. The fixture keeps its own reference, so a test can
        // reach it through user.
        Instance::Set(user);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        clock = &engine::NewGameObject("Clock")->AddComponent<DayNightSystem>();
        clock->Active = false;
        auto* chatGo = engine::NewGameObject("Chat");
        engine::NewGameObject("ChatPanel", &chatGo->transform());
        chat = &chatGo->AddComponent<NetworkChatUI>();
        // Starts with no children, so whatever ChatEntries later counts was added after
        // construction.
        chat->ChatList = &engine::NewGameObject("ChatList", &chatGo->transform())->transform();
        auto* own = engine::NewGameObject("OwnEntry");
        engine::NewGameObject("Text", &engine::NewGameObject("Box", &own->transform())->transform())
            ->AddComponent<engine::ui::Text>();
        // Both templates are inactive and sit outside ChatList, so they are neither shown nor
        // counted as entries.
        own->SetActive(false);
        chat->OwnChatTemplate = own;
        auto* other = engine::NewGameObject("OtherEntry");
        engine::NewGameObject("Sender", &other->transform())->AddComponent<engine::ui::Text>();
        engine::NewGameObject("Text", &engine::NewGameObject("Box", &other->transform())->transform())
            ->AddComponent<engine::ui::Text>();
        other->SetActive(false);
        chat->OtherChatTemplate = other;
        chat->ChatInput = &engine::NewGameObject("ChatInput")->AddComponent<engine::ui::InputField>();
        rt.EndBatch();
        for (size_t i = 0; i < 3; ++i) {
            net::NetworkLayer* layer = std::vector<net::NetworkLayer*>{host, c1, c2}[i];
            std::string n = layer->gameObject().name;
            // Every function holds the address of this fixture's map, so the fixture must stay in
            // place and outlive any call that still gets recorded.
            auto* log = &calls;
            // The peer's name is captured by value because n ends with the loop pass, while the
            // function runs later, at each spawn. It leads to names such as "Host:Car", which show
            // whose copy an object is.
            layer->Instantiate = [n, log](const std::string& key, engine::Vec3 p, engine::Quat q) {
                auto* o = engine::NewGameObject(n + ":" + key);
                o->transform().SetPositionAndRotation(p, q);
                o->AddComponent<net::NetworkObject>();
                // Cars leave early: they get no doll, canvas or transform component here, and
                // their calls are not recorded.
                if (key == "Car") {
                    o->AddComponent<CarNetwork>();
                    return o;
                }
                auto* clientObject = engine::NewGameObject("Doll", &o->transform());
                auto* uiParent = engine::NewGameObject("UIParent", &o->transform());
                auto* canvas = engine::NewGameObject("Canvas", &uiParent->transform());
                auto* holder = engine::NewGameObject("NameTagHolder", &canvas->transform());
                auto* tag = engine::NewGameObject("NameTag", &holder->transform());
                auto* bubble = engine::NewGameObject("Bubble", &canvas->transform());
                engine::NewGameObject("Back", &bubble->transform());
                engine::NewGameObject("Text", &bubble->transform())->AddComponent<engine::ui::Text>();
                // Hidden from the start, so a bubble found active later was switched on by the
                // code under test.
                bubble->SetActive(false);
                auto& pn = o->AddComponent<PlayerNetwork>();
                pn.ClientObject = clientObject;
                pn.PlayerUICanvas = &canvas->transform();
                pn.UIParent = &uiParent->transform();
                pn.NameTag = &tag->AddComponent<engine::ui::Text>();
                pn.ChatBubble = &bubble->AddComponent<engine::ui::Text>();
                // The same key the branch above tests for, so spawning a player's car comes back
                // to this function and takes the car path.
                pn.CarTemplate = "Car";
                auto& skins = o->AddComponent<PlayerSkinController>();
                // The order is the same on every peer: position 0 is Skin_Batik and position 1 is
                // Skin_Kebaya, so a position means the same skin everywhere.
                skins.SkinRefs = {engine::content::Asset<PlayerSkin>("Skin_Batik"),
                                  engine::content::Asset<PlayerSkin>("Skin_Kebaya")};
                pn.PlayerSkins = &skins;
                pn.ClientDoll = &clientObject->AddComponent<PlayerDoll>();
                // The component's address serves both as the listener's key and as the map key,
                // which keeps the copies on three peers in three separate lists.
                PlayerNetwork* raw = &pn;
                pn.OnRPCCallback.Add(raw, [log, raw](const std::string& k, const RPCValue& v) {
                    (*log)[raw].push_back({k, v});
                });
                o->AddComponent<ClientNetworkTransform>();
                return o;
            };
        }
    }

    // Null when the peer has no player object for that owner, for example before it has spawned or
    // after the owner left.
    static PlayerNetwork* Player(net::NetworkLayer* peer, net::ClientId owner) {
        auto* o = peer->PlayerObject(owner);
        return o ? o->GetComponent<PlayerNetwork>() : nullptr;
    }
    // Cars each owner has on a peer.
    static std::map<net::ClientId, int> Cars(net::NetworkLayer* peer) {
        // An owner without cars is absent from the map rather than listed with 0. If client 2
        // alone has one car, the result is {2: 1}.
        std::map<net::ClientId, int> out;
        for (auto* o : peer->SpawnedObjects())
            if (o->PrefabKey == "Car") ++out[o->OwnerClientId];
        return out;
    }
    size_t ChatEntries() const {
        size_t n = 0;
        // A destroyed entry can still be a child for a while, so those waiting for destruction are
        // left out: five children with two pending count as 3.
        for (int i = 0; i < chat->ChatList->childCount(); ++i)
            n += !chat->ChatList->GetChild(i)->gameObject().IsDestroyPending();
        return n;
    }

    // The calls each player copy received, in order.
    std::map<PlayerNetwork*, std::vector<std::pair<std::string, RPCValue>>> calls;
    std::shared_ptr<Solvane::Data::UserData> user;
    DayNightSystem* clock = nullptr;
    NetworkChatUI* chat = nullptr;
};

}  // namespace griya::test
