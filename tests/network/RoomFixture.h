/*
 * Builds the objects a room needs for each peer and wires keeper, relay and menu together, so a
 * test can act through the menu and read the outcome from labels, popups and maps. Scene i belongs
 * to peer i: the host, then clients 1 and 2. The constructor makes the scenes; a test then calls
 * Record() before it opens a room, so that popups and map loads end up in the lists of their
 * scene.
 */
#pragma once
// The three peers of NetFixture, each in a co-op scene of its own: a room keeper with its
// relay, two code labels, a single-player rig and car, and a join menu. Popups and map loads
// are recorded per peer instead of shown.
#include <string>
#include <vector>

#include "core/core/Delay.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "network/rooms/GameNetworkManager.h"
#include "network/rooms/NetworkJoinUI.h"
#include "tests/network/NetFixture.h"

namespace griya::test {

// One peer's scene. The rig and the car are held by Ref, so a test can ask whether they still
// exist after a networked player has taken over; the plain pointers give no such answer.
struct CoopScene {
    GameNetworkManager* manager = nullptr;
    NetworkJoinUI* join = nullptr;
    std::vector<engine::ui::Text*> labels;
    engine::Ref<engine::GameObject> rig, car;
    std::vector<Solvane::UI::PopupDef> popups;
    std::vector<std::string> maps;

    std::vector<engine::ui::Selectable*> Controls() const {
        return {join->JoinSingleplayerButton.get(), join->JoinRandomRoonButton.get(), join->CreateOrJoinRoomButon.get(),
                join->JoinRoomButton.get(),         join->CreateRoomButton.get(),     join->PrivateRoomToggle.get(),
                join->RoomCodeInput.get()};
    }
    // False as soon as one of the seven controls is disabled, so it does not mean that all of them
    // are.
    bool ControlsUsable() const {
        for (auto* c : Controls())
            if (!c->interactable) return false;
        return true;
    }
};

class RoomFixture : public NetFixture {
public:
    RoomFixture() {
        engine::NewGameObject("Delay")->AddComponent<Delay>();
        scenes.reserve(3);
        for (auto* layer : {host, c1, c2}) scenes.push_back(MakeScene(layer));
    }

    CoopScene MakeScene(net::NetworkLayer* layer) {
        CoopScene s;
        auto& rt = engine::Runtime::Current();
        // The scene is built and wired within one batch. Keep new wiring ahead of EndBatch().
        rt.BeginBatch();
        // Names start with the peer's own, as in "Host/NetworkManager", which keeps the three
        // scenes apart when an object is looked up by name.
        std::string n = layer->gameObject().name;
        auto* root = engine::NewGameObject(n + "/PlayerSetup");
        s.rig = engine::NewGameObject(n + "/PlayerController", &root->transform());
        s.car = engine::NewGameObject(n + "/Car");
        auto* go = engine::NewGameObject(n + "/NetworkManager");
        s.manager = &go->AddComponent<GameNetworkManager>();
        s.manager->Layer = layer;
        s.manager->SinglePlayerController = s.rig.get();
        s.manager->SinglePlayerCar = s.car.get();
        auto& relay = go->AddComponent<GameRelay>();
        relay.Layer = layer;
        s.manager->RelayInstance = &relay;
        for (int i = 0; i < 2; ++i) {
            auto* label = engine::NewGameObject(n + "/Code" + std::to_string(i));
            s.labels.push_back(&label->AddComponent<engine::ui::Text>());
            // The keeper and the test share the same labels. They start hidden, so a visible one
            // shows that the keeper switched it on.
            s.manager->RoomCodeText.push_back(s.labels.back());
            label->SetActive(false);
        }
        auto* menuGo = engine::NewGameObject(n + "/NetworkJoinUI");
        s.join = &menuGo->AddComponent<NetworkJoinUI>();
        // The panels hang below the object that carries the menu component, so hiding Menu does
        // not switch the component off.
        s.join->Menu = engine::NewGameObject(n + "/Menu", &menuGo->transform());
        s.join->MainJoinPanel = engine::NewGameObject(n + "/Main", &s.join->Menu->transform());
        s.join->MultiplayerJoinPanel = engine::NewGameObject(n + "/Multi", &s.join->Menu->transform());
        auto button = [&](const char* name) {
            return &engine::NewGameObject(n + "/" + name, &s.join->Menu->transform())
                        ->AddComponent<engine::ui::Button>();
        };
        s.join->JoinSingleplayerButton = button("Single");
        s.join->JoinRandomRoonButton = button("Random");
        s.join->CreateOrJoinRoomButon = button("CreateOrJoin");
        s.join->JoinRoomButton = button("Join");
        s.join->CreateRoomButton = button("Create");
        s.join->PrivateRoomToggle =
            &engine::NewGameObject(n + "/Private", &s.join->Menu->transform())->AddComponent<engine::ui::Toggle>();
        s.join->RoomCodeInput =
            &engine::NewGameObject(n + "/Code", &s.join->Menu->transform())->AddComponent<engine::ui::InputField>();
        s.join->Manager = s.manager;
        rt.EndBatch();
        return s;
    }

    // Routes the popups and map loads of scene i into its lists (after the vector is final).
    void Record() {
        for (auto& s : scenes) {
            // The callbacks keep this address. Adding scenes after Record() could move the
            // elements and leave it dangling.
            CoopScene* p = &s;
            s.manager->ShowPopup = [p](const Solvane::UI::PopupDef& d) { p->popups.push_back(d); };
            s.manager->LoadMap = [p](const std::string& m) { p->maps.push_back(m); };
        }
    }

    std::vector<CoopScene> scenes;
};

}  // namespace griya::test
